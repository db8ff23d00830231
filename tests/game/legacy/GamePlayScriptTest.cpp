/*
 * Starts the truck gameplay scene with chosen settings and checks what it sets up from them:
 * steering control, truck model, level objects, start pose and hints. Further tests press the
 * screen's buttons by calling its methods. The inputs come from the settings store and from a
 * static counter shared with the menu, so they must be in place before the scene starts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/legacy/GamePlayScript.h"
#include "game/legacy/MenuScript.h"
#include "platform/store/SettingsStore.h"
#include "support/TruckScreen.h"

namespace {

using game::GamePlayScript;
using platform::SettingsStore;

class TruckGamePlay : public testing_support::TruckScreen {
 protected:
  GamePlayScript& screen() { return component<GamePlayScript>("GameManager"); }
  // Replaces the whole store with an empty one in memory, so keys written by an earlier pass of a
  // loop cannot leak into the next.
  void freshStore() { SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>()); }
};

TEST_F(TruckGamePlay, TheSavedSteeringChoicePicksTheOnScreenControl) {
  struct Case {
    std::optional<int32_t> control;
    bool buttons, wheel;
  };
  // The scene shows the buttons and hides the wheel; other choices leave that.
  const Case cases[] = {
      {3, true, false}, {5, false, true}, {4, true, false}, {0, true, false}, {std::nullopt, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control ? "control " + std::to_string(*c.control) : std::string("no control saved"));
    freshStore();
    // With nullopt the key stays unwritten, which tests a missing setting apart from a stored 0.
    if (c.control) SettingsStore::setInt("control", *c.control);
    drive(1);
    EXPECT_EQ(object("Canvas/GamePlayPanal/leftRgiht/Buttons").activeSelf(), c.buttons);
    EXPECT_EQ(object("Canvas/GamePlayPanal/steering/Wheel").activeSelf(), c.wheel);
  }
}

TEST_F(TruckGamePlay, TheTruckNumberFromTheMenuPicksTheModel) {
  struct Case {
    int32_t counter;
    const char* model;  // nullptr: none shown
  };
  const Case cases[] = {{1, "Hauler"}, {2, "Tipper"}, {3, "Ranger"}, {0, nullptr}, {4, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE("counter " + std::to_string(c.counter));
    // The counter is static and outlives scenes, so each pass sets it anew before the scene picks
    // its model.
    game::MenuScript::counter = c.counter;
    drive(1);
    // All three models are checked, so a second one left visible would fail too. A null `model`
    // ends the condition before a string is built from it.
    for (const char* model : {"Hauler", "Tipper", "Ranger"})
      EXPECT_EQ(active(std::string("PlayerTruck/main_jeep/") + model), c.model && std::string(c.model) == model)
          << model;
  }
}

TEST_F(TruckGamePlay, EachLevelIsSetUpOnItsOwnStartPose) {
  for (int32_t level = 1; level <= 10; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    SettingsStore::setInt("Level_No", level);
    start("GamePlay");
    std::string n = std::to_string(level);
    for (int32_t other = 1; other <= 10; ++other)
      EXPECT_EQ(active("Levels/Level" + std::to_string(other)), other == level) << other;
    engine::Vec3 truck = object("PlayerTruck").transform().position();
    engine::Vec3 pose = object("Levels/Level" + n + "/Start").transform().position();
    EXPECT_LT(engine::distance(truck, pose), 0.5f);
    EXPECT_EQ(screen().obj, GamePlayScript::objectiveOf(level));
    EXPECT_FALSE(screen().obj.empty());
    // Levels 1 to 4 have hints of their own and later levels share those of level 5: level 3 shows
    // L3_stuff, level 8 shows L5_stuff.
    const char* extra = level < 5 ? nullptr : "L5_stuff";
    std::string own = extra ? extra : "L" + n + "_stuff";
    for (const char* stuff : {"L1_stuff", "L2_stuff", "L3_stuff", "L4_stuff", "L5_stuff"})
      EXPECT_EQ(object(std::string("Canvas/GamePlayPanal/Hints/") + stuff).activeSelf(), own == stuff) << stuff;
  }
}

TEST_F(TruckGamePlay, TheRatePanelFollowsLevelsTwoAndFourUntilRated) {
  for (int32_t rated : {0, 1}) {
    // Goes one past the tenth and last level, since the stored level number can reach 11.
    for (int32_t level = 1; level <= 11; ++level) {
      SCOPED_TRACE("level " + std::to_string(level) + (rated ? ", rated" : ""));
      freshStore();
      SettingsStore::setInt("game_rated", rated);
      drive(level);
      screen().Show_LevelCompletePanal();
      EXPECT_EQ(active("Canvas/RatePanal"), !rated && (level == 2 || level == 4));
      // The store is fresh in each pass, so this is the award for one completion, the same at each
      // level and whether rated or not.
      EXPECT_EQ(SettingsStore::getInt("score"), 500);
    }
  }
}

TEST_F(TruckGamePlay, TheCameraButtonSwitchesBetweenTheTwoCameras) {
  drive(1);
  EXPECT_TRUE(active("FirstCam"));
  EXPECT_FALSE(active("SecondCam"));
  screen().changeCam();
  EXPECT_FALSE(active("FirstCam"));
  EXPECT_TRUE(active("SecondCam"));
  // A second press must lead back to the first camera, so the button toggles.
  screen().changeCam();
  EXPECT_TRUE(active("FirstCam"));
  EXPECT_FALSE(active("SecondCam"));
}

TEST_F(TruckGamePlay, TheHornIsSilentUntilItsButton) {
  drive(1);
  auto& horn = component<engine::AudioSource>("PlayerTruck/Horn");
  EXPECT_FALSE(horn.enabled());
  screen().horn();
  // The source starts out disabled; the press enables it and it plays within the same call, with
  // no frame run between.
  EXPECT_TRUE(horn.enabled());
  EXPECT_TRUE(horn.isPlaying());
}

}  // namespace
