/*
 * Builds a 100 m square of ground with a road and two round areas, then asks which surface and
 * tint apply at chosen points. One fixture serves the table of probes and two plain tests, which
 * can share it because they don't call GetParam(). Surface queries use world coordinates, while
 * tint queries use distances from the ground's corner.
 */
#include "engine/terrain/GroundSurfaces.h"

#include <gtest/gtest.h>

#include "engine/terrain/Terrain.h"
#include "support/EngineFixture.h"

using testing_support::EngineTest;

namespace {

struct Probe {
  const char* what;
  float x, z;  // world metres; the ground's corner is at (100, 0, 200)
  const char* surface;
};

class GroundSurfacesAt : public EngineTest, public ::testing::WithParamInterface<Probe> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    start("Empty");
    engine::GameObject* o = scene().createObject("Ground");
    o->transform().setPosition({100, 0, 200});
    auto* t = o->addComponent<engine::Terrain>();
    t->size = {100, 100};
    // The road runs along local x = 50 and is 8 m wide, so in the world it covers x from 146 to
    // 154.
    t->road = {{50, 0}, {50, 100}};
    t->roadWidth = 8;
    surfaces_ = o->addComponent<engine::GroundSurfaces>();
    surfaces_->ground = "snow";
    surfaces_->road = "road";
    // A mud pit that reaches onto the road, and a gravel patch over its edge.
    surfaces_->areas = {{45, 30, 8}, {38, 30, 3}};
    // These lists pair with the areas by index. The mud circle spans world x 137 to 153 and the
    // gravel 135 to 141, so they overlap, and the later entry wins there.
    surfaces_->areaSurfaces = {"mud", "gravel"};
    surfaces_->areaTints = {engine::Color{0.4f, 0.3f, 0.2f, 1}, engine::Color{0.6f, 0.6f, 0.6f, 1}};
  }
  engine::GroundSurfaces* surfaces_ = nullptr;
};

}  // namespace

TEST_P(GroundSurfacesAt, ThePointTakesTheSurfaceOfWhatLiesOverIt) {
  const Probe& p = GetParam();
  EXPECT_EQ(surfaces_->surfaceAt(p.x, p.z), p.surface) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    Ground, GroundSurfacesAt,
    ::testing::Values(Probe{"open ground", 110, 210, "snow"}, Probe{"inside the pit", 144, 230, "mud"},
                      Probe{"the pit's edge", 137.01f, 230, "gravel"},
                      Probe{"the later area over the earlier", 138, 230, "gravel"},
                      Probe{"the road over the pit", 151, 230, "road"}, Probe{"the road elsewhere", 150, 280, "road"},
                      Probe{"just past the pit", 145, 238.5f, "snow"}),
    [](const ::testing::TestParamInfo<Probe>& info) {
      // GoogleTest rejects spaces and punctuation in parameter names, so "the pit's edge" becomes
      // "the_pit_s_edge". Names must stay distinct after this replacement.
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(GroundSurfacesAt, TheTintIsWhiteOutsideFullAtTheMiddleAndBlendsOverTheOuterThird) {
  // From the corner: the pit's middle, its inner two thirds and its rim.
  engine::Color middle = surfaces_->tintAt(45, 30), inner = surfaces_->tintAt(45, 30 + 8 * 0.6f);
  // With a radius of 8 m the blend starts about 5.3 m out: 4.8 m still has the full tint, 6.8 m is
  // mixed and 9 m is outside.
  engine::Color rim = surfaces_->tintAt(45, 30 + 8 * 0.85f), outside = surfaces_->tintAt(45, 39);
  EXPECT_FLOAT_EQ(middle.r, 0.4f);
  EXPECT_FLOAT_EQ(inner.r, 0.4f);
  EXPECT_GT(rim.r, 0.4f);
  EXPECT_LT(rim.r, 1.0f);
  EXPECT_FLOAT_EQ(outside.r, 1.0f);
  EXPECT_FLOAT_EQ(outside.b, 1.0f);
}

TEST_F(GroundSurfacesAt, TheLastRoadAreasLieOverTheRoad) {
  // The count is taken from the end of the area list. With 2, both areas cover the road, and (151,
  // 230) lies 6 m from the mud's centre, so mud wins.
  surfaces_->roadAreas = 2;
  EXPECT_EQ(surfaces_->surfaceAt(151, 230), "mud");
  EXPECT_EQ(surfaces_->surfaceAt(150, 280), "road");
  surfaces_->roadAreas = 1;  // only the gravel, which keeps off the road
  EXPECT_EQ(surfaces_->surfaceAt(151, 230), "road");
}
