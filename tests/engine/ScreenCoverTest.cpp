// What the 3D view leaves unshaded under the UI: only pixels the box paints
// whole, well inside its edges (which may be blended), and not rectangles
// too small to repay their draw.
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/ScreenCover.h"

namespace {

using engine::ScreenCover;

struct CoverCase {
  const char* name;
  float x0, y0, x1, y1;
  std::optional<ScreenCover::Rect> kept;
};

TEST(ScreenCoverTest, KeepsOnlyThePixelsWellInsideABox) {
  const CoverCase cases[] = {
      {"on whole pixels", 10, 20, 110, 120, ScreenCover::Rect{11, 21, 109, 119}},
      {"on fractions", 10.4f, 20.6f, 110.7f, 120.2f, ScreenCover::Rect{12, 22, 109, 119}},
      {"too small to repay a draw", 0, 0, 60, 60, std::nullopt},
      {"a thin strip", 0, 0, 1000, 3, std::nullopt},
      {"turned inside out", 200, 200, 100, 100, std::nullopt},
  };
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenCover cover;
    cover.add(c.x0, c.y0, c.x1, c.y1);
    if (!c.kept) {
      EXPECT_TRUE(cover.rects().empty());
      continue;
    }
    ASSERT_EQ(cover.rects().size(), 1u);
    const ScreenCover::Rect& r = cover.rects()[0];
    EXPECT_EQ(r, *c.kept);
    // Every kept pixel's centre is at least a pixel inside the box.
    EXPECT_GE(r.x0 + 0.5f, c.x0 + 1);
    EXPECT_GE(r.y0 + 0.5f, c.y0 + 1);
    EXPECT_LE(r.x1 - 0.5f, c.x1 - 1);
    EXPECT_LE(r.y1 - 0.5f, c.y1 - 1);
  }
}

TEST(ScreenCoverTest, KeepsAFewRectanglesAndStartsAfreshWhenCleared) {
  ScreenCover cover;
  for (size_t i = 0; i < ScreenCover::kMostRects + 5; ++i) cover.add(0, 0, 200, 200);
  EXPECT_EQ(cover.rects().size(), ScreenCover::kMostRects);
  cover.clear();
  EXPECT_TRUE(cover.rects().empty());
}

}  // namespace
