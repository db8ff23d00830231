#include <gtest/gtest.h>

#include "engine/terrain/GroundSurfaces.h"
#include "engine/terrain/Terrain.h"
#include "platform/drive/GroundSurface.h"
#include "support/EngineFixture.h"

using testing_support::EngineTest;

namespace {

struct Probe {
  const char* what;
  float x, z;   // metres from the ground's corner, which lies at (100, 0, 200)
  float above;  // metres over the ground
  const char* surface;
};

// A course's ground as the generator lays it: a road up the middle, patches
// of the landscape off it, a pond with its shore, a mud pit across the road
// and a ford over it.
class SurfaceUnder : public EngineTest, public ::testing::WithParamInterface<Probe> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    start("Empty");
    engine::GameObject* o = scene().createObject("Ground");
    o->transform().setPosition({100, 0, 200});
    terrain_ = o->addComponent<engine::Terrain>();
    terrain_->size = {100, 100};
    terrain_->road = {{50, 0}, {50, 100}};
    terrain_->roadWidth = 8;
    auto* areas = o->addComponent<engine::GroundSurfaces>();
    // Gravel, mud over its edge, gravel reaching onto the road, the landscape's
    // shore, and last the level's own mud pit across the road.
    areas->areas = {{20, 20, 6}, {20, 30, 6}, {43, 40, 6}, {80, 80, 8}, {50, 60, 5}};
    areas->areaSurfaces = {"gravel", "mud", "gravel", "shore", "mud"};
    areas->roadAreas = 1;
    auto* ground = o->addComponent<platform::GroundSurface>();
    ground->surface = "grass";
    ground->shores = {{80, 20, 10, 10}};
    ground->fords = {{50, 85, 20, 6}};
    o->setActive(false);  // read again when enabled
    o->setActive(true);
  }
  engine::Terrain* terrain_ = nullptr;
};

}  // namespace

TEST_P(SurfaceUnder, TheWheelFeelsWhatCoversThePoint) {
  const Probe& p = GetParam();
  float x = 100 + p.x, z = 200 + p.z;
  engine::Vec3 at{x, terrain_->heightAt(x, z) + p.above, z};
  EXPECT_STREQ(platform::GroundSurface::under(scene(), at).name, p.surface) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    Ground, SurfaceUnder,
    ::testing::Values(
        Probe{"open ground", 10, 80, 0, "grass"}, Probe{"the road", 50, 10, 0, "road"},
        Probe{"a gravel patch", 20, 16, 0, "gravel"}, Probe{"a mud patch", 20, 34, 0, "mud"},
        Probe{"the later of two overlapping patches", 20, 25, 0, "mud"},
        Probe{"the shore round a pond", 80, 27, 0, "shore"}, Probe{"the landscape's shore patch", 80, 86, 0, "shore"},
        Probe{"a patch beside the road", 40, 40, 0, "gravel"}, Probe{"the road over a patch", 48, 40, 0, "road"},
        Probe{"a mud pit across the road", 50, 62, 0, "mud"}, Probe{"just past the mud pit", 50, 66, 0, "road"},
        Probe{"a ford over the road", 50, 85, 0, "ford"}, Probe{"a ford beside the road", 42, 83, 0, "ford"},
        Probe{"a ramp over the ground", 20, 30, 2, "road"}, Probe{"off the ground", -5, 30, 0, "road"}),
    [](const ::testing::TestParamInfo<Probe>& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });
