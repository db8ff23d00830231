#pragma once
// Calendar time as the game's services see it (the daily calendar, due
// notifications, analytics stamps, names of set-aside files): seconds since
// 1970-01-01 UTC and the local offset. The process clock is the system's in
// the windowed game and a manual one in headless runs and tests, so nothing
// that reaches a transcript reads the wall clock there.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace platform {

class WallClock {
 public:
  static constexpr int64_t kDay = 86400;

  virtual ~WallClock() = default;
  virtual int64_t now() const = 0;                  // seconds since 1970-01-01 UTC
  virtual int32_t utcOffset(int64_t at) const = 0;  // local time minus UTC, in seconds

  // The process clock; every new engine starts with the default manual one.
  static WallClock& current();
  static void install(std::unique_ptr<WallClock> clock);
  static void installDefault();
  // Each engine starts from the default manual clock; a run installs its own after.
  static void attachTo(engine::Engine&) { installDefault(); }

  // The local calendar day of an instant (days since 1970-01-01, local time)
  // and the instant a local day begins, by the process clock's offset.
  static int64_t localDay(int64_t at);
  static int64_t dayStart(int64_t localDay);

  // "2026-12-23T10:00:00Z".
  static std::string isoUtc(int64_t at);
  // "20261223-100000" in local time, for file names.
  static std::string fileStamp(int64_t at);
  // Reads "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" as UTC seconds.
  static std::optional<int64_t> parse(const std::string& text);
  // 2026-12-23T10:00 UTC: where the manual clock starts unless told otherwise.
  static int64_t defaultStart();
};

}  // namespace platform
