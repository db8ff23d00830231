/*
 * Plays the menu in a running engine and checks what its side features leave behind: coins in
 * SettingsStore, log lines, text on the screen and notification events in the engine's transcript.
 * A test opens the menu, presses buttons by their scene path, lets time or frames pass and then
 * reads the results. A position taken with mark() before an action keeps earlier events out of the
 * comparison. The data a game was opened with is set through a static call, so it has to be in
 * place before open() and is cleared after each test.
 */
#include <gtest/gtest.h>

#include "platform/calendar/RewardCalendar.h"
#include "platform/clock/ManualWallClock.h"
#include "platform/notifications/LocalNotifications.h"
#include "support/MenuFixture.h"

using platform::LocalNotifications;
using platform::SettingsStore;

namespace {

class MenuExtras : public testing_support::MenuTest {
 protected:
  void TearDown() override {
    LocalNotifications::setOpenedFrom(std::nullopt);
    MenuTest::TearDown();
  }
  void openPastSplash() {
    open();
    runFor(1.9);
  }
  // The frame after the change lets the engine act on it before a test reads the transcript.
  void focus(bool focused) {
    engine().setFocus(focused);
    frames(1);
  }
  // The notification events from `from` on, in short.
  std::vector<std::string> notifications(size_t from) {
    std::vector<std::string> out;
    const auto& events = engine().transcript().events();
    for (size_t i = from; i < events.size(); ++i) {
      const auto& e = events[i];
      if (e.type != "notification") continue;
      std::string action = e.text("action"), line = action;
      // Only a scheduled event is asked for its delay, which is printed as JSON so that a whole
      // number of seconds matches std::to_string in the tests. Actions other than scheduled and
      // shown give just their name, as in "cancelled".
      if (action == "scheduled")
        line += " " + e.text("title") + "/" + e.text("text") + "/" + e.text("smallIcon") + "/" + e.text("largeIcon") +
                "/" + e.text("data") + " in " + e.field("delay")->toJson() + " s";
      if (action == "shown") line += " " + e.text("title") + "/" + e.text("text") + "/" + e.text("data");
      out.push_back(line);
    }
    return out;
  }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(MenuExtras, TheStoresVideoPays500CoinsOnlyWhenWatchedToItsEnd) {
  struct Case {
    platform::RewardedScript video;
    int presses;
    int32_t coins;
    Strings lines;
    bool offline;
  };
  const std::string done = "Closed rewarded from: HouseAds -> Completed True";
  // Two full watches pay 2 x 500 = 1000 and log a line each. A video closed early logs False and
  // pays nothing, and an unavailable one logs nothing and brings up the offline panel instead.
  const Case cases[] = {
      {platform::RewardedScript::Complete, 2, 1000, {done, done}, false},
      {platform::RewardedScript::Early, 1, 0, {"Closed rewarded from: HouseAds -> Completed False"}, false},
      {platform::RewardedScript::Unavailable, 1, 0, {}, true},
  };
  for (const Case& c : cases) {
    fresh();
    openPastSplash();
    press("Canvas/MainMenu/Store");
    platform::AdService::scriptRewarded(c.video);
    size_t from = mark();
    // The 16 seconds let one video close and pay before the next press asks for another.
    for (int i = 0; i < c.presses; ++i) {
      press("Canvas/Store/Panel/Watch");
      runFor(16);
    }
    EXPECT_EQ(SettingsStore::getInt("Coins"), c.coins) << c.coins;
    EXPECT_EQ(logLines(from), c.lines) << c.coins;
    EXPECT_EQ(active("Canvas/Offline"), c.offline) << c.coins;
    if (c.offline) {
      press("Canvas/Offline/Panel/Ok");
      EXPECT_FALSE(active("Canvas/Offline"));
      EXPECT_TRUE(active("Canvas/Store"));
    }
  }
}

TEST_F(MenuExtras, ClaimedCalendarDaysAddUpInTheirTextButNotInTheCoins) {
  openPastSplash();
  press("Canvas/MainMenu/Calendar");
  ASSERT_TRUE(active("RewardCalendar"));
  press("RewardCalendar/Panel/Day1");
  EXPECT_EQ(text("Canvas/MainMenu/Calendar/Total"), "100");
  // The cast throws if the installed clock is not the manual one. A whole day has to pass before
  // Day2 can add its 200 to the 100 of Day1.
  dynamic_cast<platform::ManualWallClock&>(platform::WallClock::current()).advance(platform::WallClock::kDay);
  frames(1);
  press("RewardCalendar/Panel/Day2");
  EXPECT_EQ(text("Canvas/MainMenu/Calendar/Total"), "300");
  // Asking for the key, not its value, shows that claiming did not even write a zero.
  EXPECT_FALSE(SettingsStore::hasKey("Coins"));
}

TEST_F(MenuExtras, LeavingTheGameSchedulesTheReminderForTheNextRewardAndComingBackCancelsIt) {
  openPastSplash();
  EXPECT_EQ(text("Canvas/MainMenu/OpenedFrom"), "");
  // Today's reward is still to be claimed: the reminder is due at once, and
  // shows at once, the game being in the background.
  size_t from = mark();
  focus(false);
  EXPECT_EQ(notifications(from), (Strings{"scheduled Trekmoor/Notification body/1/2/from notification in 0 s",
                                          "shown Trekmoor/Notification body/from notification"}));
  focus(true);

  press("Canvas/MainMenu/Calendar");
  press("RewardCalendar/Panel/Day1");
  int64_t wait = platform::RewardCalendar::timeUntilNextReward().count();
  // A wait of 0 would show the reminder at once, as above, and leave nothing pending to cancel.
  ASSERT_GT(wait, 0);
  from = mark();
  focus(false);
  EXPECT_EQ(notifications(from),
            (Strings{"scheduled Trekmoor/Notification body/1/2/from notification in " + std::to_string(wait) + " s"}));
  // Just one is pending: the reminder shown earlier does not linger beside the new one.
  EXPECT_EQ(LocalNotifications::pending().size(), 1u);
  from = mark();
  focus(true);
  EXPECT_EQ(notifications(from), (Strings{"initialized", "cancelled"}));
  EXPECT_TRUE(LocalNotifications::pending().empty());
}

TEST_F(MenuExtras, AGameOpenedFromTheReminderShowsItsData) {
  // Has to come before open(), as the text is read right after it with no frames in between.
  LocalNotifications::setOpenedFrom("from notification");
  open();
  EXPECT_EQ(text("Canvas/MainMenu/OpenedFrom"), "from notification");
}
