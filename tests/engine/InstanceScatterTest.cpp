#include "engine/render/InstanceScatter.h"

#include <gtest/gtest.h>

#include <map>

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

size_t copiesIn(const engine::MeshData& mesh, const engine::Model& model) {
  return mesh.vertices.size() / model.build().vertices.size();
}

}  // namespace

TEST(InstanceScatter, CopiesGoToTheCellTheyStandInInAFixedOrder) {
  engine::Model model = post();
  engine::InstanceScatter s;
  fill(s, model);
  ASSERT_EQ(s.meshPieces(), 3);
  engine::MeshData mesh;
  std::vector<size_t> counts;
  for (int piece = 0; piece < 3; ++piece) {
    s.buildPiece(piece, 0, mesh);
    counts.push_back(copiesIn(mesh, model));
  }
  // Cells in order of their x, then z: (-3, 9), (0, 0), (1, 0).
  EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 1}));
}

TEST(InstanceScatter, ACellsBoundsHoldEveryCopyHoweverTurnedAndScaled) {
  engine::Model model = post();
  engine::InstanceScatter s;
  fill(s, model);
  for (int piece = 0; piece < s.meshPieces(); ++piece) {
    engine::Bounds b = s.pieceBounds(piece);
    engine::MeshData mesh;
    s.buildPiece(piece, 0, mesh);
    for (const engine::MeshVertex& v : mesh.vertices) {
      EXPECT_GE(v.position.x, b.min.x - 1e-4f);
      EXPECT_LE(v.position.x, b.max.x + 1e-4f);
      EXPECT_GE(v.position.y, b.min.y - 1e-4f);
      EXPECT_LE(v.position.y, b.max.y + 1e-4f);
      EXPECT_GE(v.position.z, b.min.z - 1e-4f);
      EXPECT_LE(v.position.z, b.max.z + 1e-4f);
    }
  }
  // The copy turned a quarter about y and doubled: its post, 2 m off along x
  // before the turn, stands 2 m off along -z, 4 m tall.
  engine::MeshData east;
  s.buildPiece(2, 0, east);
  engine::Bounds made = east.bounds();
  EXPECT_NEAR(made.max.y, 4, 1e-4f);
  EXPECT_NEAR(made.center().x, 15, 1e-3f);
  EXPECT_NEAR(made.center().z, 2, 1e-3f);
}

TEST(InstanceScatter, CopiesAreDrawnOnlyAtTheDetailLevelsAskedFor) {
  engine::Model model = post();
  engine::InstanceScatter s;
  fill(s, model);
  engine::MeshData mesh;
  for (int levels = 1; levels <= engine::MeshSource::kDetailLevels; ++levels) {
    s.detailLevels = levels;
    for (int detail = 0; detail < engine::MeshSource::kDetailLevels; ++detail) {
      s.buildPiece(1, detail, mesh);
      EXPECT_EQ(mesh.vertices.empty(), detail >= levels) << levels << " levels, detail " << detail;
    }
  }
}

// Which detail levels take which version of the model: the plainer from
// plainFrom on, the far one after it; plainFrom past the last level keeps
// the finest (a skyline keeps its outline however far).
TEST(InstanceScatter, EachDetailLevelTakesTheVersionOfTheModelAskedFor) {
  using Detail = engine::Model::Detail;
  engine::Model::Part cone;
  cone.shape = engine::Model::Shape::Cone;
  engine::Model model("cone", {cone});
  std::map<Detail, size_t> vertices;
  for (Detail d : {Detail::Fine, Detail::Plain, Detail::Far}) vertices[d] = model.build(d).vertices.size();
  ASSERT_GT(vertices[Detail::Fine], vertices[Detail::Plain]);
  ASSERT_GT(vertices[Detail::Plain], vertices[Detail::Far]);
  engine::InstanceScatter s;
  fill(s, model);
  s.positions.resize(1);  // one copy, so the cell holds one mesh's worth
  struct Case {
    int plainFrom, detail;
    Detail expected;
  };
  const Case cases[] = {{0, 0, Detail::Plain}, {0, 1, Detail::Far},   {1, 0, Detail::Fine}, {1, 1, Detail::Plain},
                        {1, 2, Detail::Far},   {2, 1, Detail::Fine},  {2, 2, Detail::Plain}, {3, 0, Detail::Fine},
                        {3, 2, Detail::Fine}};
  for (const Case& c : cases) {
    s.plainFrom = c.plainFrom;
    engine::MeshData mesh;
    s.buildPiece(0, c.detail, mesh);
    EXPECT_EQ(mesh.vertices.size(), vertices[c.expected]) << "plainFrom " << c.plainFrom << ", detail " << c.detail;
  }
}
