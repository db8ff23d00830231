/*
 * Checks, for five garage vehicles, that the chase camera shows the driver the road 20 metres
 * ahead. The setup selects the vehicle and level, starts the real scene and lets it settle. The
 * test then finds the road point on the terrain and asks two things: whether the line from the
 * camera to it misses the vehicle's body box, and whether the point falls inside the picture with
 * a margin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/terrain/Terrain.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "platform/ads/AdService.h"
#include "platform/drive/ChaseCamera.h"
#include "platform/store/SettingsStore.h"

namespace {

// The index serves twice: it is the stored selection and the number in the scene object's name, so
// index 2 is looked up as Vehicles/Vehicle2.
struct Vehicle {
  const char* name;
  int32_t index;
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes.
void PrintTo(const Vehicle& v, std::ostream* out) { *out << v.name; }

// Each garage vehicle on career level 0 of the game's own scene, at rest,
// seen from the chase camera once it has settled behind it.
class ChaseFraming : public ::testing::TestWithParam<Vehicle> {
 protected:
  static constexpr float kAhead = 20;  // metres of road the driver must see

  // Order matters: the in-memory store is installed before the selections are made, and those are
  // made before the scene starts, so that it comes up with the wanted vehicle. The 180 frames give
  // 3 seconds for vehicle and camera to come to rest.
  void SetUp() override {
    platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    engine_.emplace(engine::Engine::Options{TREKMOOR_CONTENT_DIR, "main", 7});
    game::PlayerPrefsHandler::setSelectedModeNumber(0);
    game::PlayerPrefsHandler::setSelectedLevelWRTModeNo(0);
    game::PlayerPrefsHandler::setVehicleSelected(GetParam().index);
    engine_->start("GamePlay");
    for (int i = 0; i < 180; ++i) engine_->frame(1.0 / 60);
  }
  void TearDown() override { engine_.reset(); }
  // Throws instead of returning null, so a renamed object fails the test with its path in the
  // message.
  engine::GameObject& find(const std::string& path) {
    engine::GameObject* o = engine_->activeScene()->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }

  // The box round the vehicle's drawn parts, in the vehicle's own axes.
  struct Box {
    // Starts inside out, so the first corner tested sets both ends.
    engine::Vec3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
  };
  // Takes the eight corners of each part's world box into the vehicle's axes and encloses them.
  // World boxes lie along the world axes, so on a turned vehicle the result can be somewhat larger
  // than the parts, which makes the test stricter.
  static Box ownBounds(engine::GameObject& vehicle) {
    Box box;
    for (engine::Renderer* r : vehicle.getComponentsInChildren<engine::Renderer>()) {
      if (r->kind() == engine::Renderer::Kind::Trail || r->kind() == engine::Renderer::Kind::Particles) continue;
      engine::Bounds b = r->worldBounds();
      for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the number picks one side: corner 5, binary 101, is max x, min y, max z.
        engine::Vec3 w{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z};
        engine::Vec3 l = vehicle.transform().inverseTransformPoint(w);
        box.min = {std::min(box.min.x, l.x), std::min(box.min.y, l.y), std::min(box.min.z, l.z)};
        box.max = {std::max(box.max.x, l.x), std::max(box.max.y, l.y), std::max(box.max.z, l.z)};
      }
    }
    return box;
  }
  // Whether the segment from a to b passes through the box (slab test).
  static bool crosses(engine::Vec3 a, engine::Vec3 b, const Box& box) {
    // Fractions of the way from a to b during which the segment is inside the slabs handled so
    // far; 0 and 1 keep the test to the segment itself.
    float enter = 0, leave = 1;
    const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    const float lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
    for (int i = 0; i < 3; ++i) {
      float d = to[i] - from[i];
      // Parallel to this slab: dividing would blow up, and the segment is either between the two
      // planes all along or outside them.
      if (std::fabs(d) < 1e-6f) {
        if (from[i] < lo[i] || from[i] > hi[i]) return false;
        continue;
      }
      // Example: z from -6 to 20 with a body from -2 to 2 gives 0.15 to 0.31. If y falls from 3 to
      // 0 over a body from 0 to 1.5, that slab gives 0.5 to 1. Entering at 0.5 comes after leaving
      // at 0.31, so the line passes over.
      float t0 = (lo[i] - from[i]) / d, t1 = (hi[i] - from[i]) / d;
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
      if (enter > leave) return false;
    }
    return true;
  }

  // Optional so that it can be built in SetUp, after the store is installed.
  std::optional<engine::Engine> engine_;
};

}  // namespace

TEST_P(ChaseFraming, TheRoadTwentyMetresAheadShowsOverTheVehicle) {
  engine::GameObject& vehicle = find("Vehicles/Vehicle" + std::to_string(GetParam().index));
  ASSERT_TRUE(vehicle.activeInHierarchy());
  engine::GameObject& chase = find("ChaseCamera");
  auto& camera = *chase.getComponent<engine::Camera>();
  auto* terrain = engine_->activeScene()->findObjectOfType<engine::Terrain>();
  ASSERT_NE(terrain, nullptr);

  engine::Vec3 at = vehicle.transform().position();
  engine::Vec3 nose = vehicle.transform().forward();
  // The forward direction is flattened first, so a nose pointing up or down does not shorten the
  // 20 metres; the height then comes from the terrain.
  engine::Vec3 ahead = normalize(engine::Vec3{nose.x, 0, nose.z}) * kAhead + at;
  ahead.y = terrain->heightAt(ahead.x, ahead.z);
  engine::Vec3 eye = chase.transform().position();

  // Not behind the vehicle's own body...
  engine::Vec3 localEye = vehicle.transform().inverseTransformPoint(eye);
  engine::Vec3 localAhead = vehicle.transform().inverseTransformPoint(ahead);
  Box body = ownBounds(vehicle);
  EXPECT_FALSE(crosses(localEye, localAhead, body))
      << "eye at height " << localEye.y << ", " << -localEye.z << " m behind; body from " << body.min.z << " to "
      << body.max.z << " m along, " << body.max.y << " m high; road at " << localAhead.y;
  // ...and inside the picture, clear of its top and bottom edges.
  engine::Vec3 seen = chase.transform().rotation().inverse() * (ahead - eye);
  // A point behind the camera would make the ratio below meaningless, so the test stops here.
  ASSERT_GT(seen.z, 0);
  // Half the picture's height at depth 1. With a 60 degree field of view it is 0.577, and the
  // point must stay within 0.52 of the centre line.
  float halfHeight = std::tan(camera.fieldOfView * 0.5f * engine::kDegToRad);
  EXPECT_LT(std::fabs(seen.y / seen.z), 0.9f * halfHeight) << "at " << seen.y / seen.z / halfHeight << " of the half-height";
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, ChaseFraming,
                         ::testing::Values(Vehicle{"Jeep", 0}, Vehicle{"Pickup", 1}, Vehicle{"Buggy", 2},
                                           Vehicle{"Rover", 3}, Vehicle{"Truck", 4}),
                         [](const ::testing::TestParamInfo<Vehicle>& info) { return std::string(info.param.name); });
