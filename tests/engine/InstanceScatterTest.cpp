#include "engine/render/InstanceScatter.h"

#include <gtest/gtest.h>

#include "engine/assets/MeshData.h"
#include "engine/assets/Model.h"

namespace {

// A post 1 m square and 2 m tall, standing on its base, 1 m off its origin along x.
engine::Model post() {
  engine::Model::Part p;
  p.position = {1, 1, 0};
  p.size = {1, 2, 1};
  return engine::Model("post", {p});
}

void fill(engine::InstanceScatter& s, engine::Model& model) {
  s.model = &model;
  s.cellSize = 10;
  // Two copies in the cell at the origin, one in the cell east of it, one far north-west.
  s.positions = {{2, 0, 3}, {15, 0, 4}, {7, 0, 8}, {-25, 0, 95}};
  s.turns = {0, 90, 180};  // the last copy is not turned
  s.scales = {1, 2};       // nor are the last two scaled
}

// A copy of the model where the renderer draws it: turned about y, then scaled and placed.
engine::MeshData copyMesh(const engine::InstanceScatter& s, size_t copy) {
  engine::MeshData mesh;
  float scale = s.scaleOf(copy);
  mesh.append(s.model->build(), s.positionOf(copy), engine::Quat::euler(0, s.turnOf(copy), 0), {scale, scale, scale},
              engine::Color::white());
  return mesh;
}

}  // namespace

TEST(InstanceScatter, CopiesGoToTheCellTheyStandInInAFixedOrder) {
  engine::Model model = post();
  engine::InstanceScatter s;
  fill(s, model);
  std::vector<std::vector<size_t>> cells;
  for (const auto& cell : s.cells()) cells.push_back(cell.copies);
  // Cells in order of their x, then z: (-3, 9), (0, 0), (1, 0).
  EXPECT_EQ(cells, (std::vector<std::vector<size_t>>{{3}, {0, 2}, {1}}));
}

TEST(InstanceScatter, ACellsBoundsHoldEveryCopyHoweverTurnedAndScaled) {
  engine::Model model = post();
  engine::InstanceScatter s;
  fill(s, model);
  for (const auto& cell : s.cells()) {
    const engine::Bounds& b = cell.bounds;
    for (size_t copy : cell.copies) {
      for (const engine::MeshVertex& v : copyMesh(s, copy).vertices) {
        EXPECT_GE(v.position.x, b.min.x - 1e-4f);
        EXPECT_LE(v.position.x, b.max.x + 1e-4f);
        EXPECT_GE(v.position.y, b.min.y - 1e-4f);
        EXPECT_LE(v.position.y, b.max.y + 1e-4f);
        EXPECT_GE(v.position.z, b.min.z - 1e-4f);
        EXPECT_LE(v.position.z, b.max.z + 1e-4f);
      }
    }
  }
  // The copy turned a quarter about y and doubled: its post, 2 m off along x
  // before the turn, stands 2 m off along -z, 4 m tall.
  engine::Bounds made = copyMesh(s, 1).bounds();
  EXPECT_NEAR(made.max.y, 4, 1e-4f);
  EXPECT_NEAR(made.center().x, 15, 1e-3f);
  EXPECT_NEAR(made.center().z, 2, 1e-3f);
  // Copies past the lists are neither turned nor scaled, and differ in shade within its spread.
  EXPECT_EQ(s.turnOf(3), 0);
  EXPECT_EQ(s.scaleOf(3), 1);
  for (size_t copy = 0; copy < 4; ++copy) EXPECT_NEAR(s.shadeOf(copy), 1, s.shade + 1e-5f);
  EXPECT_NE(s.shadeOf(0), s.shadeOf(1));
}

TEST(InstanceScatter, CopiesAreDrawnOnlyWithinTheirDetailLevels) {
  engine::InstanceScatter s;
  for (int levels = 1; levels <= engine::InstanceScatter::kDetailLevels; ++levels) {
    s.detailLevels = levels;
    for (int detail = 0; detail < engine::InstanceScatter::kDetailLevels; ++detail)
      EXPECT_EQ(s.drawnAt(detail), detail < levels) << levels << " levels, detail " << detail;
  }
}

// Which detail levels take which version of the model: the plainer from
// plainFrom on, the far one after it; plainFrom past the last level keeps
// the finest (a skyline keeps its outline however far).
TEST(InstanceScatter, EachDetailLevelTakesTheVersionOfTheModelAskedFor) {
  using Detail = engine::Model::Detail;
  engine::InstanceScatter s;
  struct Case {
    int plainFrom, detail;
    Detail expected;
  };
  const Case cases[] = {{0, 0, Detail::Plain}, {0, 1, Detail::Far},   {1, 0, Detail::Fine}, {1, 1, Detail::Plain},
                        {1, 2, Detail::Far},   {2, 1, Detail::Fine},  {2, 2, Detail::Plain}, {3, 0, Detail::Fine},
                        {3, 2, Detail::Fine}};
  for (const Case& c : cases) {
    s.plainFrom = c.plainFrom;
    EXPECT_EQ(s.versionAt(c.detail), c.expected) << "plainFrom " << c.plainFrom << ", detail " << c.detail;
  }
}
