// The parts of a UI picture a draw keeps: every texel a read could take a
// shown texel into stays covered, no texel is drawn twice (that would blend
// it twice), clear parts are left out, and a picture not worth cutting is
// drawn whole.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/runtime/UiCoverage.h"

namespace {

using engine::UiCoverage;

// Cut means not whole with some rectangles, Nothing means not whole with none. For Whole the
// rectangles are not looked at.
enum class Expect { Whole, Cut, Nothing };

struct CoverageCase {
  const char* name;
  int width, height, reach;
  std::function<bool(int x, int y)> shows;
  Expect expect;
  int clearX = -1, clearY = -1;  // a texel the cut leaves out, if any
};

// Goes row by row from y = 0, so texel (x, y) sits at y * width + x. Shown texels get 200 rather
// than 255: partly clear still counts as shown.
std::vector<uint8_t> alphaOf(const CoverageCase& c) {
  std::vector<uint8_t> alpha;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) alpha.push_back(c.shows(x, y) ? 200 : 0);
  return alpha;
}

// The rectangles are half open: x1 and y1 lie just outside, so two that share an edge do not both
// count a texel on it.
int timesCovered(const UiCoverage& coverage, int x, int y) {
  int n = 0;
  for (const UiCoverage::Rect& r : coverage.rects()) n += x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
  return n;
}

// A shown texel within `reach` of the texel (across or along).
bool nearShown(const CoverageCase& c, int x, int y) {
  // Looks through a square, corners included, and skips places outside the picture. With a reach
  // of 2 a lone dot at (32, 32) makes 30 to 34 on both axes count as near.
  for (int dy = -c.reach; dy <= c.reach; ++dy)
    for (int dx = -c.reach; dx <= c.reach; ++dx) {
      int sx = x + dx, sy = y + dy;
      if (sx >= 0 && sy >= 0 && sx < c.width && sy < c.height && c.shows(sx, sy)) return true;
    }
  return false;
}

// A band between radius 51 and 61 around (64, 64), measured at texel centres. Texel (120, 64) is
// about 56.5 away and shows; (64, 64) is under 1 away and lies in the hole.
bool ring(int x, int y) {
  float r = std::hypot(static_cast<float>(x) + 0.5f - 64, static_cast<float>(y) + 0.5f - 64);
  return r > 51 && r < 61;
}

class UiCoverageCut : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(UiCoverageCut, KeepsWhatAReadCanReachAndDrawsEachTexelOnce) {
  const CoverageCase& c = GetParam();
  UiCoverage coverage(c.width, c.height, alphaOf(c), c.reach);
  ASSERT_EQ(coverage.whole(), c.expect == Expect::Whole);
  if (c.expect == Expect::Whole) return;
  EXPECT_EQ(coverage.rects().empty(), c.expect == Expect::Nothing);
  for (const UiCoverage::Rect& r : coverage.rects()) {
    EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= c.width && r.y1 <= c.height && r.x0 < r.x1 && r.y0 < r.y1);
  }
  // A texel near a shown one must be covered exactly once. The others may be covered or not, since
  // a cut may keep more than it needs, but still never twice.
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      int n = timesCovered(coverage, x, y);
      ASSERT_LE(n, 1) << "texel " << x << "," << y << " drawn twice";
      if (nearShown(c, x, y)) {
        ASSERT_EQ(n, 1) << "texel " << x << "," << y << " left out";
      }
    }
  // Without this a cut that kept the whole picture as one rectangle would pass.
  if (c.clearX >= 0) {
    EXPECT_EQ(timesCovered(coverage, c.clearX, c.clearY), 0);
  }
}

// MostlyFilled is whole because a reach of 2 takes the fill from x = 2 back to x = 0. FarReach
// spreads its dot over 16 to 48, which leaves (5, 5) clear. ScatteredDots needs only 3 x 3 texels
// in each 9 x 9, but in 15 x 15 separate places, so it is not worth cutting.
INSTANTIATE_TEST_SUITE_P(
    Pictures, UiCoverageCut,
    ::testing::Values(
        CoverageCase{"Clear", 64, 64, 2, [](int, int) { return false; }, Expect::Nothing},
        CoverageCase{"Filled", 64, 64, 2, [](int, int) { return true; }, Expect::Whole},
        CoverageCase{"MostlyFilled", 64, 64, 2, [](int x, int) { return x > 1; }, Expect::Whole},
        CoverageCase{"DotInTheMiddle", 64, 64, 2, [](int x, int y) { return x == 32 && y == 32; }, Expect::Cut, 0, 0},
        CoverageCase{"DotOnACellEdge", 64, 64, 2, [](int x, int y) { return x == 31 && y == 35; }, Expect::Cut, 60, 60},
        CoverageCase{"FarReach", 64, 64, 16, [](int x, int y) { return x == 32 && y == 32; }, Expect::Cut, 5, 5},
        CoverageCase{"Ring", 128, 128, 2, ring, Expect::Cut, 64, 64},
        CoverageCase{"RingReadFromALowerLevel", 128, 128, 8, ring, Expect::Cut, 64, 64},
        CoverageCase{"OddSides", 37, 23, 2, [](int x, int y) { return x == 36 && y == 22; }, Expect::Cut, 0, 0},
        CoverageCase{"CornerOnly", 100, 60, 4, [](int x, int y) { return x < 10 && y < 10; }, Expect::Cut, 99, 59},
        CoverageCase{"ScatteredDots", 128, 128, 1, [](int x, int y) { return x % 9 == 0 && y % 9 == 0; },
                     Expect::Whole}),
    [](const ::testing::TestParamInfo<CoverageCase>& info) { return std::string(info.param.name); });

// Ten zeros for 64 texels: taken as alpha they would say that nothing shows, so a wrong size must
// lead to drawing whole, not to an empty result.
TEST(UiCoverage, AlphaOfTheWrongSizeDrawsWhole) {
  EXPECT_TRUE(UiCoverage(8, 8, std::vector<uint8_t>(10, 0), 2).whole());
}

}  // namespace
