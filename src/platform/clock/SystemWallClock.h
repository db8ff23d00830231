#pragma once
// The computer's own clock and time zone: the windowed game's calendar time.
#include "platform/clock/WallClock.h"

namespace platform {

class SystemWallClock : public WallClock {
 public:
  int64_t now() const override;
  int32_t utcOffset(int64_t at) const override;
};

}  // namespace platform
