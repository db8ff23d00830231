#pragma once
// The seven-day daily-reward calendar. One claim per local calendar day:
// day 1 first, then the next day of the run on each following day; a day
// missed starts the run over at day 1, and after day 7 the next claim is
// day 1 again. Its state is one store key of its own, written at each claim;
// its clock is the process calendar clock (WallClock). Days, rewards and
// sprites come from calendar.json. The popup (RewardCalendarPopup) is built
// in the active scene on first use and goes with that scene, and so do the
// day-click listeners added there.
#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/calendar/CalendarContent.h"

namespace engine {
class Sprite;
}

namespace engine {
class Engine;
}

namespace platform {

// Told of each claim: the day number (1 to 7), its reward and its sprite.
using DayClickListener = std::function<void(int32_t day, int32_t reward, engine::Sprite* sprite)>;

class RewardCalendar {
 public:
  // Each engine starts with the calendar unread.
  static void attachTo(engine::Engine&);
  static constexpr const char* kStateKey = "calendar_state";  // "LASTDAY STREAK"

  static void showCalendar();
  static void hideCalendar();
  static void addDayClickListener(DayClickListener listener);
  // Zero when a claim is due now.
  static std::chrono::seconds timeUntilNextReward();

  static bool rewardDue();
  // The day (1 to 7) the next claim gives.
  static int32_t nextRewardDay();
  // Days of the current run already claimed, for display (0 to 7).
  static int32_t claimedDays();
  // Claims the due day: stores the claim, then tells the listeners. False
  // when nothing is due.
  static bool claim();

  static const CalendarContent& content();  // throws engine::ContentError
};

}  // namespace platform
