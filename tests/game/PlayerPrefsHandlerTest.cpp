/*
 * Checks the saved progress by writing through PlayerPrefsHandler and reading the raw keys in
 * SettingsStore, and the other way round. The level properties take no mode argument: they use
 * whichever mode is selected at the time of the call, so the order of calls decides which key is
 * touched. The store is static, and a new memory backend for each test keeps one test's progress
 * out of the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/progress/PlayerPrefsHandler.h"
#include "platform/store/SettingsStore.h"

using game::PlayerPrefsHandler;
using platform::SettingsStore;

namespace {

class Progress : public ::testing::Test {
 protected:
  void SetUp() override { SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>()); }
};

}  // namespace

TEST_F(Progress, AFreshStoreReadsAsANewPlayer) {
  EXPECT_EQ(PlayerPrefsHandler::CoinsPrice(), 0);
  EXPECT_EQ(PlayerPrefsHandler::VehicleSelected(), 0);
  EXPECT_EQ(PlayerPrefsHandler::SelectedModeNumber(), 0);
  // The mode is chosen first because the two getters below it follow the selection. The raw read
  // still gives 0 after the getter has given 1, so the default is supplied on reading and is not
  // saved.
  for (int32_t mode = 0; mode < 4; ++mode) {
    PlayerPrefsHandler::setSelectedModeNumber(mode);
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTModeNo(), 0) << mode;
    EXPECT_EQ(PlayerPrefsHandler::UnlockedLevelWRTModeNo(), 1) << mode;
    // The menu's own read of a mode's count passes no default.
    EXPECT_EQ(SettingsStore::getInt("UnlockedLevelWRTMode" + std::to_string(mode)), 0) << mode;
  }
  EXPECT_NE(SettingsStore::getString("watchvideo"), "true");
}

TEST_F(Progress, EachPropertyIsOneKeyAndThePerModeOnesFollowTheModeChosenAtThatMoment) {
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::pair<std::string, int32_t>> stored;  // keys that must hold these values
    std::vector<std::string> absent;                      // keys that must not exist
  };
  // The steps run in order on one store and build on each other. The level count of 11, for
  // example, is the 10 of the step before plus 1, and it lands in mode 1 because that mode is
  // still selected.
  const Step steps[] = {
      {"choose mode 2", [] { PlayerPrefsHandler::setSelectedModeNumber(2); }, {{"SelectedMode", 2}}, {}},
      {"choose level 4", [] { PlayerPrefsHandler::setSelectedLevelWRTModeNo(4); }, {{"SelectedLevelWRTMode2", 4}},
       {"SelectedLevelWRTMode0"}},
      {"mode 0 and back", [] {
         PlayerPrefsHandler::setSelectedModeNumber(0);
         EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTModeNo(), 0);
         PlayerPrefsHandler::setSelectedModeNumber(2);
       },
       {{"SelectedLevelWRTMode2", 4}}, {"SelectedLevelWRTMode0"}},
      {"ten levels open in mode 1", [] {
         PlayerPrefsHandler::setSelectedModeNumber(1);
         PlayerPrefsHandler::setUnlockedLevelWRTModeNo(10);
       },
       {{"UnlockedLevelWRTMode1", 10}}, {"UnlockedLevelWRTMode2"}},
      {"win the last level: the count is not capped",
       [] { PlayerPrefsHandler::setUnlockedLevelWRTModeNo(PlayerPrefsHandler::UnlockedLevelWRTModeNo() + 1); },
       {{"UnlockedLevelWRTMode1", 11}}, {}},
      {"drive vehicle 3", [] { PlayerPrefsHandler::setVehicleSelected(3); }, {{"VehicleSelected", 3}}, {}},
      {"a balance of 700", [] { PlayerPrefsHandler::setCoinsPrice(700); }, {{"Coins", 700}}, {}},
      {"a key written by hand is read afresh", [] { SettingsStore::setInt("SelectedMode", 2); },
       {{"SelectedMode", 2}}, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    for (const auto& [key, value] : s.stored) {
      // peek shows the value with its type, so std::get throws if a key was saved as something
      // other than an int32_t. The assertion has to stand before the dereference.
      auto v = SettingsStore::peek(key);
      ASSERT_TRUE(v) << key;
      EXPECT_EQ(std::get<int32_t>(*v), value) << key;
    }
    for (const std::string& key : s.absent) EXPECT_FALSE(SettingsStore::hasKey(key)) << key;
  }
  // The last step selected mode 2 behind the handler's back. Level 4 was stored for that mode,
  // while the open levels were counted only for mode 1, so mode 2 still reads the default of 1.
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTModeNo(), 4);
  EXPECT_EQ(PlayerPrefsHandler::UnlockedLevelWRTModeNo(), 1);
  EXPECT_EQ(PlayerPrefsHandler::VehicleSelected(), 3);
  EXPECT_EQ(PlayerPrefsHandler::CoinsPrice(), 700);
}

TEST_F(Progress, TheVideoFlagCountsOnlyWhenItHoldsTrue) {
  struct Case {
    const char* what;
    std::function<void()> store;
    bool set;
  };
  const Case cases[] = {
      {"missing", [] { SettingsStore::deleteKey("watchvideo"); }, false},
      {"empty", [] { SettingsStore::setString("watchvideo", ""); }, false},
      {"false", [] { SettingsStore::setString("watchvideo", "false"); }, false},
      {"an integer 1", [] { SettingsStore::setInt("watchvideo", 1); }, false},
      {"true", [] { SettingsStore::setString("watchvideo", "true"); }, true},
  };
  // The cases share a store, and each replaces what the one before left under the key. An integer
  // 1 must not pass for the text "true".
  for (const Case& c : cases) {
    c.store();
    EXPECT_EQ(SettingsStore::getString("watchvideo", "") == "true", c.set) << c.what;
  }
}

TEST_F(Progress, CoinAdditionsHoldAtTheThirtyTwoBitLimitsInsteadOfWrapping) {
  struct Case {
    int32_t balance;
    int64_t added;
    int32_t result;
  };
  // The limits are tried from both sides: INT32_MAX - 100 plus 500 would be 400 past the top and
  // stays at INT32_MAX, and INT32_MIN + 10 less 500 stays at INT32_MIN. Wrapping would turn a rich
  // player's balance negative.
  const Case cases[] = {
      {0, 500, 500},
      {1000, -600, 400},                        // a vehicle bought
      {INT32_MAX - 100, 500, INT32_MAX},        // a win past the top
      {INT32_MAX, 500, INT32_MAX},
      {INT32_MAX - 500, 500, INT32_MAX},        // exactly at the top
      {INT32_MIN + 10, -500, INT32_MIN},        // and past the bottom
  };
  for (const Case& c : cases) {
    // Sets the balance outright, so a case does not start from the result of the one before.
    PlayerPrefsHandler::setCoinsPrice(c.balance);
    PlayerPrefsHandler::addCoins(c.added);
    EXPECT_EQ(PlayerPrefsHandler::CoinsPrice(), c.result) << c.balance << " + " << c.added;
  }
}
