#pragma once
// An engine on the game's own truck pack with a fresh store, for tests of the
// truck screens against the scenes the player gets.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "game/legacy/GamePlayScript.h"
#include "game/legacy/MenuScript.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"

namespace testing_support {

class TruckScreen : public EngineTest {
 protected:
  TruckScreen() : EngineTest(TREKMOOR_CONTENT_DIR, "trucks", 1) {}

  void SetUp() override {
    platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    game::MenuScript::counter = 1;
    EngineTest::SetUp();
  }

  // Opens a scene and runs its first frame.
  void start(const std::string& sceneName) {
    EngineTest::start(sceneName);
    frames(1);
  }
  // The gameplay scene on `level`, driving: past the objective panel's OK.
  void drive(int32_t level) {
    platform::SettingsStore::setInt("Level_No", level);
    start("GamePlay");
    runFor(2.1);
    component<game::GamePlayScript>("GameManager").Ok_btn();
  }
  float timeScale() const { return engine::Time::timeScale(); }
};

}  // namespace testing_support
