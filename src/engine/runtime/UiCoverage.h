#pragma once
// Where a UI picture shows anything: the picture in square cells, kept
// where a texel that is not fully transparent lies within `reach` texels of
// the cell, merged into rectangles. A draw of only those rectangles leaves
// every other pixel as it was, bit for bit (blending a sample of alpha 0 is
// no change), and spares a software renderer the texture reads of the
// rest: the clear corners of round buttons, the middle of a ring.
#include <cstdint>
#include <vector>

namespace engine {

class UiCoverage {
 public:
  // A rectangle of texels, [x0, x1) x [y0, y1).
  struct Rect {
    int x0, y0, x1, y1;
    bool operator==(const Rect&) const = default;
  };

  // `alpha`: width x height values, row by row. `reach`: how far from the
  // point it samples a texture read can take a texel (filtering, mipmaps).
  UiCoverage(int width, int height, const std::vector<uint8_t>& alpha, int reach);

  // True when leaving out the clear parts is not worth the extra triangles
  // (they are few, or the rectangles would be many): draw the whole picture.
  bool whole() const { return whole_; }
  // The rectangles to draw when not whole(); none for a clear picture.
  const std::vector<Rect>& rects() const { return rects_; }

 private:
  bool whole_ = true;
  std::vector<Rect> rects_;
};

}  // namespace engine
