/*
 * Drives the daily reward calendar with a clock that is moved by hand and a store in memory, and
 * checks what is due, what is paid and what the popup shows. SetUp() installs store and clock
 * before the scene starts, then runs a frame so that RewardTotal can register its listener.
 * Claims, made directly or by pressing a popup button, reach that listener, and the tests compare
 * its sum and its list with what they expect.
 */
#include <gtest/gtest.h>

#include "engine/assets/Sprite.h"
#include "engine/ui/Widgets.h"
#include "platform/calendar/RewardCalendar.h"
#include "platform/clock/ManualWallClock.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"

using platform::RewardCalendar;
using platform::SettingsStore;

namespace {

// In seconds, the unit of the advances and waiting times below.
constexpr int64_t kHour = 3600;

// Adds up what the calendar pays, as the menu's reward text does.
class RewardTotal : public engine::Component {
 public:
  int32_t total = 0;
  std::vector<std::string> claims;
  void start() override {
    // Captures `this`, so the listener must not outlive the component; the last test checks that
    // listeners go with their scene.
    RewardCalendar::addDayClickListener([this](int32_t day, int32_t reward, engine::Sprite* sprite) {
      total += reward;
      claims.push_back("day " + std::to_string(day) + " " + (sprite ? sprite->name() : "no sprite"));
    });
  }
};

}  // namespace

class Calendar : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    // WallClock takes ownership; clock_ keeps a plain pointer so the tests can move the time, good
    // for as long as this clock stays installed.
    auto clock = std::make_unique<platform::ManualWallClock>(platform::WallClock::defaultStart(), false);
    clock_ = clock.get();
    platform::WallClock::install(std::move(clock));
    start("Empty");
    total_ = scene().createObject("Rewards")->addComponent<RewardTotal>();
    // The component's start() has to run before the first claim, or that claim would be paid
    // unheard.
    frames(1);
  }
  void press(const std::string& path) {
    auto* b = scene().find(path)->getComponent<engine::Button>();
    // A failed assertion here leaves press() before the click, but the calling test goes on.
    ASSERT_TRUE(b->interactable()) << path;
    b->click();
  }
  platform::ManualWallClock* clock_ = nullptr;
  RewardTotal* total_ = nullptr;
};

TEST_F(Calendar, OneClaimPerCalendarDayAndAMissedDayStartsTheRunOver) {
  struct Step {
    const char* when;
    int64_t advance;  // seconds, before the step
    bool due;
    int32_t next;      // the day a claim gives
    int32_t claimed;   // days of the run shown as claimed
    int64_t untilDue;  // seconds
    bool claim;        // claim now (whether or not one is due)
  };
  // Each row builds on the ones before it, in time and in claims, so the order matters. From
  // 10:00, 5 hours lead to 15:00 with 9 hours left to midnight. The fifth row is due but not
  // claimed, so 24 hours later the run is broken and day 1 is next.
  const Step steps[] = {
      {"first start, 10:00", 0, true, 1, 0, 0, true},
      {"the same day, 15:00", 5 * kHour, false, 2, 1, 9 * kHour, true},
      {"midnight", 9 * kHour, true, 2, 1, 0, true},
      {"a minute before the next midnight", 24 * kHour - 60, false, 3, 2, 60, false},
      {"the next day", 60, true, 3, 2, 0, false},
      {"a day missed", 24 * kHour, true, 1, 0, 0, true},
      {"the day after", 24 * kHour, true, 2, 1, 0, true},
  };
  std::vector<std::string> expectedClaims;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.when);
    clock_->advance(s.advance);
    EXPECT_EQ(RewardCalendar::rewardDue(), s.due);
    EXPECT_EQ(RewardCalendar::nextRewardDay(), s.next);
    EXPECT_EQ(RewardCalendar::claimedDays(), s.claimed);
    EXPECT_EQ(RewardCalendar::timeUntilNextReward().count(), s.untilDue);
    if (s.claim) {
      // Claiming when nothing is due returns false, and the comparison after the loop shows that
      // it paid nothing either.
      EXPECT_EQ(RewardCalendar::claim(), s.due);
      if (s.due) {
        expectedClaims.push_back("day " + std::to_string(s.next) + " calendar/coins-small");
        EXPECT_FALSE(RewardCalendar::rewardDue());
      }
    }
  }
  EXPECT_EQ(total_->claims, expectedClaims);
  // Days 1 and 2 before the missed day, then days 1 and 2 of the new run.
  EXPECT_EQ(total_->total, 100 + 200 + 100 + 200);
  // The second number is the day of the run claimed last, here 2.
  EXPECT_EQ(SettingsStore::getString(RewardCalendar::kStateKey), "20814 2");
}

TEST_F(Calendar, AfterTheSeventhDayTheNextClaimIsDayOneAgain) {
  for (int day = 1; day <= 7; ++day) {
    ASSERT_EQ(RewardCalendar::nextRewardDay(), day);
    ASSERT_TRUE(RewardCalendar::claim());
    // Exactly one calendar day between claims keeps the run unbroken.
    clock_->advance(24 * kHour);
  }
  EXPECT_EQ(total_->total, 100 + 200 + 300 + 400 + 500 + 750 + 1000);
  EXPECT_EQ(RewardCalendar::nextRewardDay(), 1);
  // A finished run shows as 0 claimed days, not 7, as soon as the next reward is due.
  EXPECT_EQ(RewardCalendar::claimedDays(), 0);
}

TEST_F(Calendar, AClockPutBackBeforeTheLastClaimOpensNothing) {
  SettingsStore::setString(RewardCalendar::kStateKey, "20900 3");  // a claim well in the future
  EXPECT_FALSE(RewardCalendar::rewardDue());
  EXPECT_FALSE(RewardCalendar::claim());
  // The wait reaches past the stored claim and not just to the next midnight, so it is longer than
  // a day.
  EXPECT_GT(RewardCalendar::timeUntilNextReward().count(), 24 * kHour);
}

TEST_F(Calendar, AStoredValueThatIsNoClaimReadsAsAFreshCalendarAndIsLeftAlone) {
  SettingsStore::setString(RewardCalendar::kStateKey, "yesterday");
  EXPECT_TRUE(RewardCalendar::rewardDue());
  EXPECT_EQ(RewardCalendar::nextRewardDay(), 1);
  // Reading must not write: the odd value is still there after the calendar has looked at it.
  EXPECT_EQ(SettingsStore::getString(RewardCalendar::kStateKey), "yesterday");
  bool warned = false;
  for (const auto& e : engine().transcript().events())
    warned |= e.type == "warning" && e.text("text").find("calendar_state holds \"yesterday\"") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(Calendar, ThePopupClaimsTheDueDayAndShowsTheTimeToTheNext) {
  RewardCalendar::showCalendar();
  ASSERT_TRUE(scene().find("RewardCalendar")->activeSelf());
  // Day 1 is due, so the button for day 2 must not be open yet.
  EXPECT_FALSE(scene().find("RewardCalendar/Panel/Day2")->getComponent<engine::Button>()->interactable());
  EXPECT_EQ(scene().find("RewardCalendar/Panel/Timer")->getComponent<engine::Text>()->text(), "Your reward is ready");
  press("RewardCalendar/Panel/Day1");
  frames(1);
  EXPECT_EQ(total_->total, 100);
  EXPECT_FALSE(scene().find("RewardCalendar/Panel/Day1")->getComponent<engine::Button>()->interactable());
  EXPECT_EQ(scene().find("RewardCalendar/Panel/Day1/State")->getComponent<engine::Text>()->text(), "Claimed");
  // The clock still reads 10:00, which leaves 14 hours to midnight.
  EXPECT_EQ(scene().find("RewardCalendar/Panel/Timer")->getComponent<engine::Text>()->text(),
            "Next reward in 14:00:00");
  press("RewardCalendar/Panel/Close");
  EXPECT_FALSE(scene().find("RewardCalendar")->activeSelf());
}

TEST_F(Calendar, ThePopupAndItsListenersGoWithTheirScene) {
  // Shared with the listener, so the counter stays valid however long the listener is kept.
  auto heard = std::make_shared<int>(0);
  RewardCalendar::addDayClickListener([heard](int32_t, int32_t, engine::Sprite*) { ++*heard; });
  engine().scenes().load("Other");
  frames(1);
  // The claim succeeds with the old scene's listeners gone; it does not need anyone to hear it.
  EXPECT_TRUE(RewardCalendar::claim());
  EXPECT_EQ(*heard, 0);
  // The popup is not there in a new scene until showCalendar() is called.
  EXPECT_FALSE(scene().find("RewardCalendar"));
  RewardCalendar::showCalendar();
  EXPECT_TRUE(scene().find("RewardCalendar")->activeSelf());
}
