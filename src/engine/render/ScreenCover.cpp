/*
 * Shrinks boxes to whole pixels and keeps those worth drawing, silently ignoring any beyond the
 * limit.
 */
#include "engine/render/ScreenCover.h"

#include <cmath>

namespace engine {

void ScreenCover::add(float x0, float y0, float x1, float y1) {
  if (rects_.size() >= kMostRects) return;
  // Each side moves inwards: 10.2 to 99.7 becomes 12 to 98.
  Rect r{static_cast<int>(std::ceil(x0)) + 1, static_cast<int>(std::ceil(y0)) + 1,
         static_cast<int>(std::floor(x1)) - 1, static_cast<int>(std::floor(y1)) - 1};
  if (r.x1 <= r.x0 || r.y1 <= r.y0) return;
  if ((r.x1 - r.x0) * (r.y1 - r.y0) < kLeastPixels) return;
  rects_.push_back(r);
}

}  // namespace engine
