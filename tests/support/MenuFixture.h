#pragma once
// An engine on the game's own content (pack "main") with a fresh memory
// store, for tests of the menu scene's screens. Ads are ready except the
// app-open ad (its overlay would cover the menu); a test may set its own
// availability and scripts before open().
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
#include "platform/ads/AdService.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"

namespace testing_support {

class MenuTest : public EngineTest {
 protected:
  MenuTest() : EngineTest(TREKMOOR_CONTENT_DIR, "main", 7) {}

  void SetUp() override {
    platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    EngineTest::SetUp();
    platform::AdService::scriptAppOpen(platform::AppOpenScript::Unready);
  }
  // A new engine and store, for the next case of a table.
  void fresh() {
    TearDown();
    SetUp();
  }
  // The game closed and started again: a new engine on the same store.
  void relaunch() {
    EngineTest::TearDown();
    EngineTest::SetUp();
  }

  // Opens the menu scene and runs its first frame (the start-up sequence).
  void open() {
    start("Menu");
    frames(1);
  }
  std::string text(const std::string& path) { return component<engine::Text>(path).text(); }
  bool interactable(const std::string& path) { return component<engine::Button>(path).interactable(); }
  // Presses a button of the scene as a player would (it must be shown and
  // interactable), then runs a frame.
  void press(const std::string& path) {
    engine::GameObject& o = object(path);
    ASSERT_TRUE(o.activeInHierarchy()) << path << " is hidden";
    auto* b = o.getComponent<engine::Button>();
    ASSERT_TRUE(b && b->interactable()) << path << " cannot be pressed";
    b->click();
    frames(1);
  }

  // Transcript events from `from` on: the text of `field` of each of `type`.
  std::vector<std::string> seen(const std::string& type, const std::string& field, size_t from = 0) {
    std::vector<std::string> out;
    const auto& events = engine().transcript().events();
    for (size_t i = from; i < events.size(); ++i)
      if (events[i].type == type) out.push_back(events[i].text(field));
    return out;
  }
  size_t mark() { return engine().transcript().size(); }
  std::vector<std::string> logLines(size_t from = 0) { return seen("log", "text", from); }
  std::vector<std::string> events(size_t from = 0) { return seen("analytics", "name", from); }
  // Ad requests as "banner TopLeft", "interstitial AdMob", "hide banner", ...
  std::vector<std::string> adRequests(size_t from = 0) {
    std::vector<std::string> out;
    const auto& events = engine().transcript().events();
    for (size_t i = from; i < events.size(); ++i) {
      if (std::string r = platform::AdService::requestOf(events[i]); !r.empty()) out.push_back(r);
    }
    return out;
  }
  std::vector<std::string> urls(size_t from = 0) { return seen("url", "url", from); }
};

}  // namespace testing_support
