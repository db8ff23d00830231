#pragma once
// A clock that starts at a given instant and moves only when told to (and,
// when following the engine, with the running engine's real time, which
// headless runs simulate). Its local time is UTC.
#include "platform/clock/WallClock.h"

namespace platform {

class ManualWallClock : public WallClock {
 public:
  ManualWallClock(int64_t start, bool followEngine) : start_(start), followEngine_(followEngine) {}
  int64_t now() const override;
  int32_t utcOffset(int64_t) const override { return 0; }
  void advance(int64_t seconds) { advanced_ += seconds; }

 private:
  int64_t start_;
  bool followEngine_;
  int64_t advanced_ = 0;
};

}  // namespace platform
