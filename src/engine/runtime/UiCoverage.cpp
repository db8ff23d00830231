#include "engine/runtime/UiCoverage.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

constexpr int kMaxCellsPerSide = 32;
constexpr size_t kMaxRects = 64;
// Below this share of the picture left out, the whole quad is cheaper.
constexpr double kMinSaving = 0.1;

// Counts of shown texels in any rectangle, from running sums.
class ShownCounts {
 public:
  ShownCounts(int width, int height, const std::vector<uint8_t>& alpha)
      : width_(width), height_(height), sums_(static_cast<size_t>(width + 1) * static_cast<size_t>(height + 1)) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        at(x + 1, y + 1) = (alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] > 0 ? 1 : 0) +
                           at(x, y + 1) + at(x + 1, y) - at(x, y);
  }
  // In [x0, x1) x [y0, y1), cut to the picture.
  int in(int x0, int y0, int x1, int y1) const {
    x0 = std::clamp(x0, 0, width_), x1 = std::clamp(x1, 0, width_);
    y0 = std::clamp(y0, 0, height_), y1 = std::clamp(y1, 0, height_);
    if (x1 <= x0 || y1 <= y0) return 0;
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
  }

 private:
  int& at(int x, int y) { return sums_[static_cast<size_t>(y) * static_cast<size_t>(width_ + 1) + static_cast<size_t>(x)]; }
  int at(int x, int y) const { return sums_[static_cast<size_t>(y) * static_cast<size_t>(width_ + 1) + static_cast<size_t>(x)]; }
  int width_, height_;
  std::vector<int> sums_;
};

}  // namespace

UiCoverage::UiCoverage(int width, int height, const std::vector<uint8_t>& alpha, int reach) {
  if (width <= 0 || height <= 0 || alpha.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return;
  ShownCounts counts(width, height, alpha);
  int cell = std::max(4, (std::max(width, height) + kMaxCellsPerSide - 1) / kMaxCellsPerSide);
  // Runs of shown cells, row by row; a run the same as the one above grows it.
  std::vector<Rect> rects;
  std::vector<size_t> above;  // the rects ending at the previous row, by index
  long long shownArea = 0;
  for (int y0 = 0; y0 < height; y0 += cell) {
    int y1 = std::min(height, y0 + cell);
    std::vector<size_t> row;
    for (int x0 = 0; x0 < width;) {
      auto shown = [&](int x) { return counts.in(x - reach, y0 - reach, std::min(width, x + cell) + reach, y1 + reach) > 0; };
      if (!shown(x0)) {
        x0 += cell;
        continue;
      }
      int x1 = x0;
      while (x1 < width && shown(x1)) x1 = std::min(width, x1 + cell);
      shownArea += static_cast<long long>(x1 - x0) * (y1 - y0);
      auto same = std::find_if(above.begin(), above.end(), [&](size_t i) { return rects[i].x0 == x0 && rects[i].x1 == x1; });
      if (same != above.end()) {
        rects[*same].y1 = y1;
        row.push_back(*same);
      } else {
        rects.push_back({x0, y0, x1, y1});
        row.push_back(rects.size() - 1);
      }
      x0 = x1;
    }
    above = std::move(row);
  }
  auto area = static_cast<double>(width) * height;
  if (rects.size() > kMaxRects || static_cast<double>(shownArea) > area * (1 - kMinSaving)) return;
  whole_ = false;
  rects_ = std::move(rects);
}

}  // namespace engine
