#pragma once
// The parts of the screen the UI paints opaque over the 3D view. The view
// marks them nearest in its depth buffer before drawing, so a software
// renderer shades nothing there that the UI would paint over: under a
// dialog, a quarter of the screen.
#include <cstddef>
#include <vector>

namespace engine {

class ScreenCover {
 public:
  // Pixels from the top left, [x0, x1) x [y0, y1).
  struct Rect {
    int x0, y0, x1, y1;
    bool operator==(const Rect&) const = default;
  };
  static constexpr int kLeastPixels = 64 * 64;  // a smaller rectangle does not repay its draw
  static constexpr size_t kMostRects = 16;

  void clear() { rects_.clear(); }
  // A box (in pixels, fractions allowed) painted opaque wherever a pixel's
  // centre falls in it. Only the pixels well inside are kept: the box's edge
  // pixels may be blended (smoothed edges, rounding).
  void add(float x0, float y0, float x1, float y1);
  const std::vector<Rect>& rects() const { return rects_; }

 private:
  std::vector<Rect> rects_;
};

}  // namespace engine
