/*
 * Checks that reminders are scheduled when the game loses focus, cancelled when it returns, shown
 * once when due and kept in the store between runs. The fixture swaps in a memory store, a clock
 * moved by hand and a presenter that only lists what it is given, so hours pass in no time and
 * nothing reaches the desktop. A small component plays the part of the menu and reacts to focus
 * changes. Moving the clock shows nothing by itself: a frame has to run before a due notification
 * is presented.
 */
#include <gtest/gtest.h>

#include "platform/calendar/RewardCalendar.h"
#include "platform/clock/ManualWallClock.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"

using platform::LocalNotifications;
using platform::RewardCalendar;

namespace {

// The menu's reminder, as the game has it: cancel on the way in, schedule
// the next reward's reminder on the way out.
class Reminder : public engine::Component {
 public:
  std::string opentext;
  void start() override {
    LocalNotifications::initializeNotifications(true);
    opentext = LocalNotifications::openedFromNotification().value_or("");
  }
  // Initializing with true on the way in drops what is pending, so a player who is back gets no
  // reminder. The next loss of focus schedules a new one with the delay worked out afresh.
  void onApplicationFocus(bool focused) override {
    if (focused) {
      LocalNotifications::initializeNotifications(true);
      return;
    }
    LocalNotifications::scheduleNotification("Trekmoor", "Notification body", RewardCalendar::timeUntilNextReward(),
                                             "1", "2", "from notification");
  }
};

struct Shown : platform::NotificationPresenter {
  // A pointer to the fixture's list, because the presenter itself is handed over to
  // LocalNotifications and the test can't reach it afterwards.
  std::vector<std::string>* into;
  explicit Shown(std::vector<std::string>* list) : into(list) {}
  void present(const platform::Notification& n) override { into->push_back(n.title + ": " + n.text); }
};

}  // namespace

class Notifications : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    auto clock = std::make_unique<platform::ManualWallClock>(platform::WallClock::defaultStart(), false);
    // Kept before the move gives the clock away, so tests can still advance it. It is good only
    // while that clock stays installed.
    clock_ = clock.get();
    platform::WallClock::install(std::move(clock));
    LocalNotifications::setPresenter(std::make_unique<Shown>(&shown_));
    start("Empty");
  }
  // Created on first use, so a test can claim a reward or set the opening data before start()
  // runs. The frame is what makes start() run.
  Reminder& reminder() {
    if (!reminder_) {
      reminder_ = scene().createObject("Reminder")->addComponent<Reminder>();
      frames(1);
    }
    return *reminder_;
  }
  void focus(bool on) {
    engine().setFocus(on);
    frames(1);
  }
  platform::ManualWallClock* clock_ = nullptr;
  Reminder* reminder_ = nullptr;
  std::vector<std::string> shown_;
};

TEST_F(Notifications, ALossOfFocusSchedulesTheRemindersForTheNextRewardAndAGainCancelsIt) {
  RewardCalendar::claim();  // today's reward taken at 10:00: the next is due at midnight
  reminder();
  focus(false);
  auto pending = LocalNotifications::pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].title, "Trekmoor");
  EXPECT_EQ(pending[0].data, "from notification");
  // From 10:00 to midnight is 14 hours, or 50400 seconds.
  EXPECT_EQ(pending[0].due, platform::WallClock::defaultStart() + 14 * 3600);
  EXPECT_TRUE(platform::SettingsStore::hasKey(LocalNotifications::kPendingKey));

  clock_->advance(3600);
  focus(true);
  EXPECT_TRUE(LocalNotifications::pending().empty());
  EXPECT_FALSE(platform::SettingsStore::hasKey(LocalNotifications::kPendingKey));
  // Together with the hour above it is now 11:00 on the next day. The midnight reward is due, so
  // the new reminder gets no delay.
  clock_->advance(24 * 3600);
  focus(false);  // a new one, due at once now
  frames(1);
  EXPECT_EQ(shown_, (std::vector<std::string>{"Trekmoor: Notification body"}));
}

TEST_F(Notifications, ADueNotificationIsShownOnlyWhileTheGameIsInTheBackground) {
  RewardCalendar::claim();
  reminder();
  focus(false);
  // One second short of midnight, so the check covers the exact moment the reminder falls due.
  clock_->advance(14 * 3600 - 1);
  frames(1);
  EXPECT_TRUE(shown_.empty());
  clock_->advance(1);
  frames(1);
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(LocalNotifications::pending().empty());
  frames(5);
  EXPECT_EQ(shown_.size(), 1u);

  LocalNotifications::scheduleNotification("Later", "x", std::chrono::seconds(-5), "1", "2", "");  // due already
  // Focus returns before any frame has run, so the notification just scheduled has had no chance
  // to be shown.
  engine().setFocus(true);
  frames(3);
  EXPECT_EQ(shown_.size(), 1u);  // not while the player is in the game
  // Midnight has come, so the component's own reminder is scheduled without delay here. Exactly
  // one more may appear.
  focus(false);
  EXPECT_EQ(shown_.size(), 2u);
}

TEST_F(Notifications, WithTheRewardDueTheReminderIsScheduledWithNoDelayAndShownAtOnce) {
  reminder();
  focus(false);
  EXPECT_EQ(shown_.size(), 1u);
  bool recorded = false;
  // The order of the conditions matters: the delay field is looked up only on scheduled
  // notifications, as other events need not have it.
  for (const auto& e : engine().transcript().events())
    recorded |= e.type == "notification" && e.text("action") == "scheduled" && e.field("delay")->asNumber() == 0;
  EXPECT_TRUE(recorded);
}

TEST_F(Notifications, AGameOpenedFromTheNotificationReportsItsData) {
  // Must come before reminder(), because start() reads the data once.
  LocalNotifications::setOpenedFrom(std::string("from notification"));
  EXPECT_EQ(reminder().opentext, "from notification");
}

TEST_F(Notifications, APendingNotificationIsKeptInTheStoreForTheNextRun) {
  LocalNotifications::scheduleNotification("Trekmoor", "Notification body", std::chrono::hours(3), "1", "2", "d");
  // Calls the base SetUp, not this fixture's, which would install an empty store and lose the
  // notification.
  EngineTest::SetUp();  // a new engine (and clock) on the same store
  auto pending = LocalNotifications::pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].text, "Notification body");
  // The due time is kept as a point in time, not as a remaining delay, so a restart doesn't push
  // it back.
  EXPECT_EQ(pending[0].due, platform::WallClock::defaultStart() + 3 * 3600);
}
