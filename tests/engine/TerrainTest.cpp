#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/MeshData.h"
#include "engine/terrain/Terrain.h"
#include "support/EngineFixture.h"

using testing_support::EngineTest;

class TerrainGround : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    start("Empty");
  }
  engine::Terrain& terrain(engine::Vec3 corner = {}) {
    engine::GameObject* o = scene().createObject("Land" + std::to_string(++made_));
    o->transform().setPosition(corner);
    return *o->addComponent<engine::Terrain>();
  }
  int made_ = 0;
};

TEST_F(TerrainGround, WavesGiveTheirSumOfSinesAtEverySampleAndBlendBetween) {
  // 2 sin(0.05x) cos(0.04z) + 0.5 sin(0.21x + 0.17z), written as three plane waves.
  auto& t = terrain({10, 1, 20});
  t.size = {100, 60};
  t.cellSize = 1;
  t.waves = {{1, 0.05f, 0.04f}, {1, 0.05f, -0.04f}, {0.5f, 0.21f, 0.17f}};
  ASSERT_EQ(t.samplesX(), 101);
  ASSERT_EQ(t.samplesZ(), 61);
  auto h = [](double x, double z) {
    return 2 * std::sin(0.05 * x) * std::cos(0.04 * z) + 0.5 * std::sin(0.21 * x + 0.17 * z);
  };
  for (int i : {0, 7, 50, 100})
    for (int j : {0, 13, 60}) {
      EXPECT_NEAR(t.sampleHeight(i, j), h(i, j), 1e-5);
      EXPECT_NEAR(t.heightAt(10.0f + static_cast<float>(i), 20.0f + static_cast<float>(j)), 1 + h(i, j), 1e-5);
    }
  // Half way between two samples the ground is their mean; outside, the edge holds.
  EXPECT_NEAR(t.heightAt(10.5f, 20), 1 + (h(0, 0) + h(1, 0)) / 2, 1e-5);
  EXPECT_FLOAT_EQ(t.heightAt(-50, 20), t.heightAt(10, 20));
}

TEST_F(TerrainGround, NoiseIsTheSameForASeedAndStaysWithinItsAmplitude) {
  auto make = [&](int seed) -> engine::Terrain& {
    auto& t = terrain();
    t.size = {120, 120};
    t.noiseAmplitude = 3;
    t.noiseScale = 25;
    t.seed = seed;
    return t;
  };
  auto& a = make(4);
  auto& b = make(4);
  auto& c = make(5);
  EXPECT_EQ(a.heights(), b.heights());
  EXPECT_NE(a.heights(), c.heights());
  EXPECT_LE(a.maxHeight(), 3.3f);
  EXPECT_GE(a.minHeight(), -3.3f);
  EXPECT_GT(a.maxHeight() - a.minHeight(), 2);  // hills, not a plain
}

TEST_F(TerrainGround, TheRoadIsLevelAcrossItsWidthMarkedAndBlendsBackOverItsShoulder) {
  auto& t = terrain();
  t.size = {200, 200};
  t.cellSize = 1;
  t.noiseAmplitude = 4;
  t.noiseScale = 30;
  t.road = {{20, 20}, {100, 60}, {180, 180}};
  t.roadWidth = 8;
  t.roadShoulder = 6;
  // Across the first leg (direction (2, 1)/sqrt5), within the road, the ground is level.
  engine::Vec2 across{-1 / std::sqrt(5.0f), 2 / std::sqrt(5.0f)};
  for (float along : {0.25f, 0.5f, 0.75f}) {
    engine::Vec2 mid{20 + 80 * along, 20 + 40 * along};
    float centre = t.heightAt(mid.x, mid.y);
    for (float off : {-3.5f, -2.0f, 2.0f, 3.5f}) {
      engine::Vec2 p = mid + across * off;
      EXPECT_NEAR(t.heightAt(p.x, p.y), centre, 0.08f) << "at " << along << ", " << off;
      EXPECT_TRUE(t.onRoad(p.x, p.y));
    }
    engine::Vec2 out = mid + across * 5;
    EXPECT_FALSE(t.onRoad(out.x, out.y));
  }
  EXPECT_TRUE(t.roadSample(60, 40));
  EXPECT_FALSE(t.roadSample(60, 120));
  // No cliff at the shoulders: neighbouring samples differ by no more than the wild ground does.
  float steepest = 0;
  for (int j = 0; j < t.samplesZ(); ++j)
    for (int i = 1; i < t.samplesX(); ++i)
      steepest = std::max(steepest, std::fabs(t.sampleHeight(i, j) - t.sampleHeight(i - 1, j)));
  EXPECT_LT(steepest, 1.0f);
}

TEST_F(TerrainGround, ABadCellSizeIsReportedWithTheObjectAndTheGridStaysUsable) {
  auto& t = terrain();
  t.size = {10, 10};
  t.cellSize = 0;
  EXPECT_EQ(t.samplesX(), 11);
  bool warned = false;
  for (const auto& e : engine().transcript().events())
    if (e.text("text").find("Terrain on Land1: cellSize must be above 0") != std::string::npos) warned = true;
  EXPECT_TRUE(warned);
  EXPECT_FLOAT_EQ(t.heightAt(5, 5), 0);
}

// A road set far off the grid would be levelled along its whole length (a
// point at -2147483649 once asked for 4 billion samples): it is left out.
TEST_F(TerrainGround, ARoadFarOffTheGridIsReportedAndNotLevelled) {
  auto& t = terrain();
  t.size = {20, 20};
  t.waves = {{1, 0.3f, 0.2f}};
  t.road = {{5, 5}, {-2147483649.0f, 5}};
  EXPECT_NEAR(t.heightAt(10, 10), std::sin(0.3f * 10 + 0.2f * 10), 1e-4);
  bool warned = false;
  for (const auto& e : engine().transcript().events())
    if (e.text("text").find("Terrain on Land1: the road leaves the ground") != std::string::npos) warned = true;
  EXPECT_TRUE(warned);
}

TEST(TerrainAlone, AnUnplacedTerrainMeasuresItsGroundFromItsCorner) {
  engine::Terrain loose;
  loose.size = {40, 40};
  loose.cellSize = 1;
  loose.baseHeight = 2;
  loose.waves = {{1, 0.1f, 0}};
  EXPECT_NEAR(loose.localHeightAt(10, 5), 2 + std::sin(1.0f), 1e-5);
  loose.cellSize = 0;  // a fault it warns about, with no object to name
  loose.rebuild();
  EXPECT_NEAR(loose.localHeightAt(0, 0), 2, 1e-5);
}

// The drawn ground: at the finest level its pieces hold every cell once, on
// the grid's own heights, and the road surface is marked on its strip only;
// coarser pieces keep the edge samples (so neighbours meet) and hang skirts
// below them.
TEST_F(TerrainGround, ItsDrawnPiecesCoverTheGridOnceAndCoarserOnesMeetTheirNeighbours) {
  auto& t = terrain();
  t.size = {100, 60};  // 50 x 30 cells: pieces of 24 cells leave odd ends on both axes
  t.cellSize = 2;
  t.waves = {{1.5f, 0.07f, 0.05f}};
  t.road = {{0, 30}, {100, 30}};
  t.roadWidth = 8;
  ASSERT_EQ(t.meshPieces(), 3 * 2);
  size_t triangles = 0;
  bool roadMarked = false, grassMarked = false;
  for (int p = 0; p < t.meshPieces(); ++p) {
    engine::MeshData fine;
    t.buildPiece(p, 0, fine);
    triangles += fine.triangleCount();
    engine::Bounds b = t.pieceBounds(p);
    for (const engine::MeshVertex& v : fine.vertices) {
      EXPECT_NEAR(v.position.y, t.localHeightAt(v.position.x, v.position.z), 1e-4);
      EXPECT_GE(v.position.y, b.min.y);
      EXPECT_LE(v.position.y, b.max.y);
      float fromRoad = std::fabs(v.position.z - 30);
      if (fromRoad < 3) {
        roadMarked = true;
        EXPECT_GT(v.mask, 0.99f);
      }
      if (fromRoad > 6) {
        grassMarked = true;
        EXPECT_EQ(v.mask, 0);
      }
    }
    engine::MeshData coarse;
    t.buildPiece(p, engine::MeshSource::kDetailLevels - 1, coarse);
    float lowest = 1e9f, lowestSurface = 1e9f;
    for (const engine::MeshVertex& v : coarse.vertices) lowest = std::min(lowest, v.position.y);
    for (const engine::MeshVertex& v : fine.vertices) lowestSurface = std::min(lowestSurface, v.position.y);
    EXPECT_LT(lowest, lowestSurface - 1);  // the skirts hang well below the ground
    EXPECT_GE(lowest, b.min.y - 1e-3f);    // and within the bounds that cull the piece
    // Every corner of the piece is a vertex of the coarse version too.
    for (float x : {b.min.x, b.max.x})
      for (float z : {b.min.z, b.max.z}) {
        bool found = false;
        for (const engine::MeshVertex& v : coarse.vertices)
          found = found || (std::fabs(v.position.x - x) < 1e-3f && std::fabs(v.position.z - z) < 1e-3f &&
                            std::fabs(v.position.y - t.localHeightAt(x, z)) < 1e-3f);
        EXPECT_TRUE(found) << "piece " << p << " corner " << x << "," << z;
      }
  }
  EXPECT_EQ(triangles, 50u * 30u * 2u);
  EXPECT_TRUE(roadMarked);
  EXPECT_TRUE(grassMarked);
}
