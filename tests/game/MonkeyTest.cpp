// The monkey: random presses of whatever button is shown and random taps of
// the pointer, from the menu through the garage, the selections, the loading
// screen and the gameplay scenes (and, after the exit dialog, a new start on
// the same store), with the progress invariants checked after every step. Seeded per run, so a failure names the run that repeats it.
// TREKMOOR_MONKEY_RUNS sets the number of runs (the sanitizer build in CI
// runs the default).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <sstream>

#include "platform/store/SettingsStore.h"
#include "support/MenuFixture.h"

namespace {

using platform::SettingsStore;

constexpr int kDefaultRuns = 10;
constexpr int kStepsPerRun = 600;
const int kLevelsOfMode[] = {10, 10, 10, 30};

int runs() {
  const char* env = std::getenv("TREKMOOR_MONKEY_RUNS");
  int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : kDefaultRuns;
}

int32_t stored(const std::string& key, int32_t fallback) { return SettingsStore::getInt(key, fallback); }

// Keys that only ever rise (counts) or, once 1, stay 1 (flags).
std::vector<std::string> risingKeys() {
  std::vector<std::string> keys{"fb", "insta", "yt", "rateus"};
  for (int m = 0; m < 4; ++m) keys.push_back("UnlockedLevelWRTMode" + std::to_string(m));
  for (int o = 0; o < 3; ++o) keys.push_back("Watched_Video_Mode" + std::to_string(o));
  for (int v = 0; v < 12; ++v) keys.push_back("UnlockSingleVehicle" + std::to_string(v));
  return keys;
}

// What must hold of the saved progress whatever the player pressed; empty when it does.
std::string brokenInvariant(std::map<std::string, int32_t>& high) {
  std::ostringstream why;
  if (int32_t coins = stored("Coins", 0); coins < 0) why << "Coins went below 0: " << coins << "; ";
  int32_t mode = stored("SelectedMode", 0);
  if (mode < 0 || mode > 3) why << "SelectedMode " << mode << " is no mode; ";
  for (int m = 0; m < 4; ++m) {
    int32_t level = stored("SelectedLevelWRTMode" + std::to_string(m), 0);
    if (level < 0 || level >= kLevelsOfMode[m]) why << "mode " << m << " selects level " << level << "; ";
    if (int32_t open = stored("UnlockedLevelWRTMode" + std::to_string(m), 1); open < 1)
      why << "mode " << m << " has " << open << " levels open; ";
  }
  int32_t vehicle = stored("VehicleSelected", 0);
  if (vehicle != 0 && stored("UnlockSingleVehicle" + std::to_string(vehicle), 0) == 0)
    why << "vehicle " << vehicle << " is driven but not owned; ";
  for (const std::string& key : risingKeys()) {
    int32_t now = stored(key, 0);
    auto [it, fresh] = high.emplace(key, now);
    if (!fresh && now < it->second) why << key << " went down from " << it->second << " to " << now << "; ";
    it->second = std::max(it->second, now);
  }
  return why.str();
}

class Monkey : public testing_support::MenuTest {
 protected:
  // The buttons a player could press now: shown, enabled and interactable.
  std::vector<engine::Button*> pressable() {
    std::vector<engine::Button*> out;
    engine::Scene* s = engine().activeScene();
    if (!s) return out;
    for (const auto& o : s->objects()) {
      if (!o->activeInHierarchy()) continue;
      auto* b = o->getComponent<engine::Button>();
      if (b && b->enabled() && b->interactable()) out.push_back(b);
    }
    return out;
  }
};

}  // namespace

TEST_F(Monkey, RandomPressesAndTapsKeepTheProgressInvariants) {
  const int total = runs();
  for (int run = 0; run < total; ++run) {
    SCOPED_TRACE("monkey run " + std::to_string(run) + " (seed " + std::to_string(run + 1) + ")");
    fresh();
    open();
    std::mt19937 random(static_cast<uint32_t>(run + 1));
    std::map<std::string, int32_t> high;
    std::vector<std::string> recent;  // the last steps, for the failure message
    for (int step = 0; step < kStepsPerRun; ++step) {
      if (engine().quitRequested()) {  // the exit dialog's yes: the player starts the game again
        recent.push_back("quit and start again");
        relaunch();
        open();
      }
      std::vector<engine::Button*> buttons = pressable();
      if (!buttons.empty() && random() % 10 < 7) {
        engine::Button* b = buttons[random() % buttons.size()];
        recent.push_back("press " + b->gameObject().path());
        engine().post([b] { b->click(); });
      } else {
        engine::Vec2 at{static_cast<float>(random() % 1920), static_cast<float>(random() % 1080)};
        recent.push_back("tap " + std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y)));
        engine().input().pointerEvent(true, at);
        frames(1);
        engine().input().pointerEvent(false, at);
      }
      frames(1 + static_cast<int>(random() % 30));
      if (recent.size() > 8) recent.erase(recent.begin());
      std::string broken = brokenInvariant(high);
      if (!broken.empty()) {
        std::string steps;
        for (const std::string& r : recent) steps += "\n  " + r;
        FAIL() << "after step " << step << ": " << broken << "\nlast steps:" << steps;
      }
    }

  }
}
