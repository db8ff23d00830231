#pragma once
// An engine on the game's own truck pack with a fresh store, for tests of the
// truck screens against the scenes the player gets.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Clock.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "game/legacy/GamePlayScript.h"
#include "game/legacy/MenuScript.h"
#include "platform/store/SettingsStore.h"

namespace testing_support {

class TruckScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    game::MenuScript::counter = 1;
    engine_.emplace(engine::Engine::Options{TREKMOOR_CONTENT_DIR, "trucks", 1});
  }
  void TearDown() override { engine_.reset(); }

  void start(const std::string& sceneName) {
    engine_->start(sceneName);
    frames(1);
  }
  // The gameplay scene on `level`, driving: past the objective panel's OK.
  void drive(int32_t level) {
    platform::SettingsStore::setInt("Level_No", level);
    start("GamePlay");
    runFor(2.1);
    engine_->activeScene()->find("GameManager")->getComponent<game::GamePlayScript>()->Ok_btn();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60);
  }
  void runFor(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }

  engine::GameObject& object(const std::string& path) {
    engine::GameObject* o = engine_->activeScene()->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool active(const std::string& path) { return object(path).activeInHierarchy(); }
  template <class T>
  T& component(const std::string& path) {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }
  float timeScale() const { return engine::Time::timeScale(); }
  engine::Engine& engine() { return *engine_; }

 private:
  std::optional<engine::Engine> engine_;
};

}  // namespace testing_support
