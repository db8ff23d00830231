/*
 * Plays through garage and gameplay once while listening to the engine's transcript, and collects
 * the key of each store event. The set must match exactly, so an extra key fails the test as much
 * as a missing one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Transcript.h"
#include "game/legacy/GamePlayScript.h"
#include "game/legacy/MenuScript.h"
#include "platform/store/SettingsStore.h"
#include "support/TruckScreen.h"

namespace {

using platform::SettingsStore;

class TruckKeys : public testing_support::TruckScreen {};

// The truck screens keep a progress of their own: playing them through writes
// none of the main game's keys (of which they only read "control").
TEST_F(TruckKeys, PlayingTheTruckScreensWritesOnlyTheirOwnKeys) {
  std::set<std::string> written;
  engine().transcript().addListener([&](const engine::TranscriptEvent& ev) {
    if (ev.type == "store") written.insert(ev.text("key"));
  });
  SettingsStore::setInt("score", 10000);
  // Seeding the score is a store write too; clearing leaves just the keys written by the screens.
  written.clear();

  start("Garage");
  auto& menu = component<game::MenuScript>("MenuManager");
  menu.LevelUnlock_watchVideo(3);
  game::MenuScript::counter = 2;
  menu.buy_clicked();
  menu.Level_Btns(2);
  frames(2);
  auto& screen = component<game::GamePlayScript>("GameManager");
  screen.Show_LevelCompletePanal();
  screen.rate_btn();
  screen.next_btn();
  frames(2);
  // Looked up again after the frames, since `screen` may belong to a scene that has been replaced.
  component<game::GamePlayScript>("GameManager").home_btn();
  frames(2);

  EXPECT_EQ(written, (std::set<std::string>{"score", "truck2", "Level_No", "Levels_Unlockd", "game_rated",
                                            "LevelUnlockRequest"}));
  EXPECT_EQ(SettingsStore::getInt("Levels_Unlockd"), 3);
}

}  // namespace
