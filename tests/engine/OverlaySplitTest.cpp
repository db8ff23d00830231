#include "engine/render/OverlaySplit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Triangles of three corners of their own each, the corners' masks given.
engine::MeshData triangles(const std::vector<std::vector<float>>& masks) {
  engine::MeshData mesh;
  for (const auto& corners : masks)
    for (float mask : corners) {
      engine::MeshVertex v;
      v.mask = mask;
      mesh.indices.push_back(static_cast<uint32_t>(mesh.vertices.size()));
      mesh.vertices.push_back(v);
    }
  return mesh;
}

struct Case {
  std::string name;
  std::vector<std::vector<float>> masks;
  std::vector<uint32_t> firstCorners;  // of the triangles in the order drawn
  size_t plainCount;
};

class OverlaySplitCases : public testing::TestWithParam<Case> {};

}  // namespace

// A triangle with any corner on the overlay goes with the overlay (its
// blend reaches inside the triangle); the two parts keep the mesh's order.
TEST_P(OverlaySplitCases, TrianglesOffTheMaskComeFirstInTheirOwnOrder) {
  const Case& c = GetParam();
  engine::MeshData mesh = triangles(c.masks);
  engine::OverlaySplit split = engine::OverlaySplit::of(mesh);
  ASSERT_EQ(split.indices.size(), mesh.indices.size());
  EXPECT_EQ(split.plainCount, c.plainCount);
  std::vector<uint32_t> firsts;
  for (size_t i = 0; i < split.indices.size(); i += 3) {
    firsts.push_back(split.indices[i]);
    // Each triangle stays whole, its corners in their winding.
    EXPECT_EQ(split.indices[i + 1], split.indices[i] + 1);
    EXPECT_EQ(split.indices[i + 2], split.indices[i] + 2);
  }
  EXPECT_EQ(firsts, c.firstCorners);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, OverlaySplitCases,
    testing::Values(Case{"NoOverlayAnywhere", {{0, 0, 0}, {0, 0, 0}}, {0, 3}, 6},
                    Case{"AllOnTheOverlay", {{1, 1, 1}, {0.5f, 1, 0.2f}}, {0, 3}, 0},
                    Case{"OneCornerOnTheOverlayIsEnough", {{0, 0.01f, 0}, {0, 0, 0}}, {3, 0}, 3},
                    Case{"MixedKeepTheirOrderInEachPart",
                         {{1, 1, 1}, {0, 0, 0}, {0, 0, 0.3f}, {0, 0, 0}, {0.7f, 0, 0}},
                         {3, 9, 0, 6, 12},
                         6},
                    Case{"AnEmptyMesh", {}, {}, 0}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });
