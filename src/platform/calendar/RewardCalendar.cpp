/*
 * Keeps the last claim as one text in the settings store and works out the rest from it and
 * today's local day. The query methods read the store at each call, so a new claim shows in them
 * at once. claim() picks the day, stores it, records it and then tells the popup's listeners. The
 * shared State holds just the content once read, a handle to the popup and a warning flag, and
 * attachTo() clears it.
 */
#include "platform/calendar/RewardCalendar.h"

#include <optional>
#include <sstream>

#include "engine/assets/Sprite.h"
#include "engine/core/Handle.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "platform/calendar/RewardCalendarPopup.h"
#include "platform/clock/WallClock.h"
#include "platform/store/SettingsStore.h"

namespace platform {

namespace {

// Cannot clash with a stored day, since stored() refuses negative ones.
constexpr int64_t kNever = -1;

struct Claims {
  int64_t lastDay = kNever;  // local day of the last claim
  int32_t streak = 0;        // the day (1 to 7) that claim gave
};

// The popup goes with its scene, so its handle is tested for null before each use.
struct State {
  std::optional<CalendarContent> content;
  engine::Handle<RewardCalendarPopup> popup;
  bool warned = false;
};

State& state() {
  static State s;
  return s;
}

// A hand-edited or foreign value reads as no claim yet; the key is left as it
// is until the next claim replaces it.
Claims stored() {
  std::string text = SettingsStore::getString(RewardCalendar::kStateKey, "");
  if (text.empty()) return {};
  std::istringstream in(text);
  Claims c;
  std::string rest;
  // Both numbers must read, with nothing after them: "20810 3" passes, "20810 3 x" and "20810 8"
  // do not.
  if (!(in >> c.lastDay >> c.streak) || (in >> rest) || c.lastDay < 0 || c.streak < 1 ||
      c.streak > CalendarContent::kDays) {
    // Warns once per engine, as the popup's refresh() comes through here several times each time
    // it runs.
    if (!state().warned)
      engine::Log::warning(std::string("the store key ") + RewardCalendar::kStateKey + " holds \"" + text +
                           "\", which is no calendar claim; the calendar starts at day 1");
    state().warned = true;
    return {};
  }
  return c;
}

int64_t now() { return WallClock::current().now(); }
int64_t today() { return WallClock::localDay(now()); }

RewardCalendarPopup& popup() {
  State& s = state();
  if (RewardCalendarPopup* p = s.popup.get()) return *p;
  RewardCalendarPopup* p = RewardCalendarPopup::build(*engine::Engine::current().activeScene());
  s.popup = p;
  return *p;
}

}  // namespace

void RewardCalendar::attachTo(engine::Engine&) {
  state() = State{};
}

const CalendarContent& RewardCalendar::content() {
  State& s = state();
  if (!s.content) s.content = CalendarContent::read(engine::Engine::current().content());
  return *s.content;
}

bool RewardCalendar::rewardDue() {
  Claims c = stored();
  // A clock set back to an earlier day makes nothing due, so the same day cannot be claimed twice
  // that way.
  return c.lastDay == kNever || today() > c.lastDay;
}

// After day 3 is claimed on local day 100, this gives 4 on days 100 and 101, and 1 from day 102
// on.
int32_t RewardCalendar::nextRewardDay() {
  Claims c = stored();
  if (c.lastDay == kNever || today() > c.lastDay + 1) return 1;  // first claim, or a day was missed
  // Wraps the week: 3 % 7 + 1 is 4, and 7 % 7 + 1 is 1.
  return c.streak % CalendarContent::kDays + 1;
}

// A streak of 3 still counts as 3 on the day after its claim, while a full 7 drops to 0 so that
// the cells show a fresh week.
int32_t RewardCalendar::claimedDays() {
  Claims c = stored();
  if (c.lastDay == kNever || today() > c.lastDay + 1) return 0;
  if (today() == c.lastDay + 1 && c.streak == CalendarContent::kDays) return 0;  // a new week begins
  return c.streak;
}

std::chrono::seconds RewardCalendar::timeUntilNextReward() {
  if (rewardDue()) return std::chrono::seconds{0};
  // Counts to the next local midnight, not 24 hours from the claim: at 22:00 on an ordinary day
  // 7200 seconds are left.
  int64_t left = WallClock::dayStart(stored().lastDay + 1) - now();
  // Midnight can pass between the rewardDue() test and this reading of the clock, hence the floor
  // at zero.
  return std::chrono::seconds{left > 0 ? left : 0};
}

bool RewardCalendar::claim() {
  if (!rewardDue()) return false;
  // Must be read before the store is written, because afterwards it would give the day following
  // this claim.
  int32_t day = nextRewardDay();
  SettingsStore::setString(kStateKey, std::to_string(today()) + " " + std::to_string(day));
  const CalendarDay& d = content().days[static_cast<size_t>(day - 1)];
  engine::Engine& e = engine::Engine::current();
  e.transcript().record("calendar", {{"claimed", day}, {"reward", d.reward}});
  auto* sprite = e.assets().get<engine::Sprite>(d.sprite);
  // A copy: a listener may add another.
  if (RewardCalendarPopup* p = state().popup.get()) {
    std::vector<DayClickListener> listeners = p->listeners();
    for (auto& l : listeners) l(day, d.reward, sprite);
  }
  return true;
}

void RewardCalendar::showCalendar() {
  RewardCalendarPopup& p = popup();
  p.gameObject().setActive(true);
  p.refresh();
  engine::Engine::current().transcript().record("calendar", {{"shown", true}});
}

void RewardCalendar::hideCalendar() {
  // Uses the handle directly, so hiding does not build a popup that was never shown.
  if (RewardCalendarPopup* p = state().popup.get()) p->gameObject().setActive(false);
}

// Listeners live on the popup, so adding one builds it, still hidden, if the scene has none.
void RewardCalendar::addDayClickListener(DayClickListener listener) { popup().addListener(std::move(listener)); }

}  // namespace platform
