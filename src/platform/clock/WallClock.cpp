/*
 * Holds the process clock in one slot and converts between its seconds, local days and text.
 * localDay(), dayStart() and fileStamp() take the offset from the current clock, so installing
 * another changes their results, while isoUtc() and parse() work in UTC alone.
 */
#include "platform/clock/WallClock.h"

#include <chrono>
#include <cstdio>
#include <regex>

#include "engine/runtime/Engine.h"
#include "platform/clock/ManualWallClock.h"

namespace platform {

namespace {

// The first use makes the default clock. parse(), which defaultStart() calls, must not use
// current(), or this initialisation would re-enter itself.
std::unique_ptr<WallClock>& slot() {
  static std::unique_ptr<WallClock> clock = std::make_unique<ManualWallClock>(WallClock::defaultStart(), true);
  return clock;
}

// Rounds down where C++ division rounds towards zero: -1 over 86400 gives -1, not 0, so instants
// before 1970 fall on the right day.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

struct Civil {
  int year;
  unsigned month, day, hour, minute, second;
};

Civil civil(int64_t seconds) {
  using namespace std::chrono;
  int64_t days = floorDiv(seconds, WallClock::kDay);
  // Stays from 0 to 86399 thanks to floorDiv: for -1 the day is -1 and the rest 86399, which is
  // 23:59:59.
  int64_t rest = seconds - days * WallClock::kDay;
  year_month_day ymd{sys_days{std::chrono::days{days}}};
  return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
          static_cast<unsigned>(rest / 3600), static_cast<unsigned>(rest / 60 % 60), static_cast<unsigned>(rest % 60)};
}

}  // namespace

WallClock& WallClock::current() { return *slot(); }
// Destroys the clock held before, so a reference from current() must not be kept across this call.
void WallClock::install(std::unique_ptr<WallClock> clock) { slot() = std::move(clock); }
void WallClock::installDefault() { slot() = std::make_unique<ManualWallClock>(defaultStart(), true); }

// With an offset of 3600, instant 82800 becomes 86400 and falls on day 1.
int64_t WallClock::localDay(int64_t at) { return floorDiv(at + current().utcOffset(at), kDay); }

// Undoes localDay(): with an offset of 7200, day 1 has its local midnight at 86400 and begins at
// instant 79200.
int64_t WallClock::dayStart(int64_t day) {
  int64_t localMidnight = day * kDay;
  // The offset of the instant itself; one step settles a change of offset.
  int64_t guess = localMidnight - current().utcOffset(localMidnight);
  return localMidnight - current().utcOffset(guess);
}

std::string WallClock::isoUtc(int64_t at) {
  Civil c = civil(at);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02u:%02u:%02uZ", c.year, c.month, c.day, c.hour, c.minute,
                c.second);
  return text;
}

std::string WallClock::fileStamp(int64_t at) {
  // Shifting by the offset first lets the UTC split give local fields.
  Civil c = civil(at + current().utcOffset(at));
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02u-%02u%02u%02u", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return text;
}

std::optional<int64_t> WallClock::parse(const std::string& text) {
  static const std::regex form(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?)");
  std::smatch m;
  // The whole text must match, so the trailing Z that isoUtc() writes is refused.
  if (!std::regex_match(text, m, form)) return std::nullopt;
  using namespace std::chrono;
  year_month_day ymd{year{std::stoi(m[1])}, month{static_cast<unsigned>(std::stoi(m[2]))},
                     day{static_cast<unsigned>(std::stoi(m[3]))}};
  int h = std::stoi(m[4]), min = std::stoi(m[5]), s = m[6].matched ? std::stoi(m[6]) : 0;
  // The pattern checks digits alone; this turns away dates such as 30 February and hours such as
  // 24.
  if (!ymd.ok() || h > 23 || min > 59 || s > 59) return std::nullopt;
  // "1970-01-02T00:01" gives 86400 + 60, or 86460.
  return sys_days{ymd}.time_since_epoch().count() * kDay + h * 3600 + min * 60 + s;
}

// Dereferenced without a test because this literal fits the pattern and the ranges.
int64_t WallClock::defaultStart() { return *parse("2026-12-23T10:00"); }

}  // namespace platform

namespace {}  // namespace
