/*
 * Adds whole engine seconds to the start and the advances: 1000, 60 and 2.9 read as 1062.
 */
#include "platform/clock/ManualWallClock.h"

#include <cmath>

#include "engine/runtime/Engine.h"

namespace platform {

int64_t ManualWallClock::now() const {
  int64_t moved = 0;
  if (engine::Engine* e = followEngine_ ? engine::Engine::currentOrNull() : nullptr)
    moved = static_cast<int64_t>(std::floor(e->clock().realTime()));
  return start_ + advanced_ + moved;
}

}  // namespace platform
