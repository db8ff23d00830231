/*
 * Reads the system clock in whole seconds and asks the C library for the zone's offset at the
 * instant given, so daylight saving follows that instant.
 */
#include "platform/clock/SystemWallClock.h"

#include <chrono>
#include <ctime>

namespace platform {

int64_t SystemWallClock::now() const {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemWallClock::utcOffset(int64_t at) const {
  std::time_t t = static_cast<std::time_t>(at);
  std::tm local{};
  // An instant that cannot be converted counts as UTC.
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int32_t>(local.tm_gmtoff);
}

}  // namespace platform
