/*
 * Runs the turntable, orbit camera and vehicle-measuring components in the "Empty" scene and
 * compares the angles, distances and sizes that come out with values worked out by hand. Tests
 * build objects through the fixture's helper, set the component's fields directly, then let time
 * pass. Input goes through the engine, and the pointer helpers run a frame after posting it so the
 * scripts have seen it before the next check.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/cameras/CameraMovement.h"
#include "game/cameras/CameraRotationHandler.h"
#include "game/cameras/Self_CameraConfig.h"
#include "platform/drive/ChaseCamera.h"
#include "support/EngineFixture.h"

using game::CameraMovement;
using game::CameraRotationHandler;
using game::Self_CameraConfig;

namespace {

// Heading about the vertical axis in degrees: 0 looks along +z and 90 along +x. It wraps at 180,
// so the differences taken in these tests hold only because the headings stay well inside that
// range.
float yaw(const engine::Transform& t) {
  engine::Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * engine::kRadToDeg;
}

class CameraScripts : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    start("Empty");
  }
  engine::GameObject* make(const std::string& name) { return scene().createObject(name); }
  void pointer(bool down, engine::Vec2 at) {
    engine().input().pointerEvent(down, at);
    frames(1);
  }
  void move(engine::Vec2 at) {
    engine().input().pointerMove(at);
    frames(1);
  }
};

}  // namespace

TEST_F(CameraScripts, ATurntableTurnsByDragOnlyAndSpinsWhileThePointerIsIdle) {
  engine::GameObject* car = make("Car");
  engine::GameObject* pivot = make("Pivot");
  auto* rig = make("Rig")->addComponent<CameraRotationHandler>();
  rig->targetobject = &car->transform();
  rig->cameraParentPivot = &pivot->transform();
  rig->speed = 30;

  runFor(1);  // idle: 30 degrees a second
  float idle = yaw(car->transform());
  // The sign is dropped here and below, so this test fixes how far the car turns but not which
  // way.
  EXPECT_NEAR(std::fabs(idle), 30, 0.6f);

  pointer(true, {400, 500});
  runFor(0.5);  // held without moving: no turn at all
  EXPECT_NEAR(yaw(car->transform()), idle, 1e-3f);
  // That is a fifth of a degree per unit. The result is measured from the idle heading, so a turn
  // made while merely holding would show up here too.
  move({450, 500});  // 50 units of drag: 10 degrees
  EXPECT_NEAR(std::fabs(yaw(car->transform()) - idle), 10, 1e-3f);
  // The heading is still compared with the idle one: 300 units of vertical drag must leave the
  // earlier 10 degrees as they were.
  move({450, 800});  // straight down: nothing
  EXPECT_NEAR(std::fabs(yaw(car->transform()) - idle), 10, 1e-3f);
  float dragged = yaw(car->transform());

  // The heading was read before this call, which itself runs a frame. The tolerance below is wider
  // for that reason: at 60 frames a second, one frame of idle spin is half a degree.
  pointer(false, {450, 800});
  runFor(1);  // released: the idle spin goes on
  EXPECT_NEAR(std::fabs(yaw(car->transform()) - dragged), 30, 1.2f);
}

TEST_F(CameraScripts, TheTurntablePivotEasesTowardsTheTargetAFrameBehind) {
  engine::GameObject* car = make("Car");
  engine::GameObject* pivot = make("Pivot");
  auto* rig = make("Rig")->addComponent<CameraRotationHandler>();
  rig->targetobject = &car->transform();
  rig->cameraParentPivot = &pivot->transform();
  rig->speed = 0;
  // Car and pivot now stand 90 degrees apart, so a pivot that eased at all during the next frame
  // would leave 0.
  car->transform().setRotation(engine::Quat::euler(0, 90, 0));
  frames(1);
  EXPECT_NEAR(yaw(pivot->transform()), 0, 1e-4f);  // an easing factor of 0 holds it
  rig->speed = 6;  // also the idle spin: the target moves on slowly and the pivot trails it
  runFor(3);
  // 90 degrees to start with plus 3 seconds at 6 degrees a second. The next two checks put the
  // pivot behind the car, by no more than 2 degrees.
  EXPECT_NEAR(yaw(car->transform()), 108, 0.5f);
  EXPECT_LT(yaw(pivot->transform()), yaw(car->transform()));
  EXPECT_NEAR(yaw(pivot->transform()), yaw(car->transform()), 2.0f);
}

TEST_F(CameraScripts, TheOrbitCameraCirclesItsPointAndZoomsOnlyWithinItsBand) {
  engine::GameObject* target = make("Target");
  engine::GameObject* cam = make("Cam");
  cam->transform().setPosition({0, 0, -3});
  auto* orbit = cam->addComponent<CameraMovement>();
  orbit->targetobject = target;
  orbit->rotatespeed = 1;  // 20 degrees a second
  runFor(1);
  engine::Vec3 p = cam->transform().position();
  EXPECT_NEAR(engine::length(p), 3, 1e-3f);
  // The camera began on the -z side, so negating z makes the start angle 0 and the result is the
  // angle travelled.
  EXPECT_NEAR(std::fabs(std::atan2(p.x, -p.z) * engine::kRadToDeg), 20, 0.5f);

  // The zoom of a single frame at 60 frames a second. The limits stop the movement only once they
  // are reached, so the camera may end up past one by as much as this step.
  float step = orbit->zoomspeed / 60;
  engine().input().keyEvent(engine::Key::Up, true);
  runFor(2);
  float near = engine::length(cam->transform().position());
  EXPECT_LE(near, CameraMovement::kNearest);
  EXPECT_GT(near, CameraMovement::kNearest - step - 1e-4f);
  engine().input().keyEvent(engine::Key::Up, false);
  engine().input().keyEvent(engine::Key::Down, true);
  runFor(3);
  float far = engine::length(cam->transform().position());
  EXPECT_GE(far, CameraMovement::kFarthest);
  EXPECT_LT(far, CameraMovement::kFarthest + step + 1e-4f);
  engine().input().keyEvent(engine::Key::Up, true);  // both held inside the band: no zoom
  // Puts the camera back between the two limits without changing its direction. Down is still held
  // from before, so either key acting alone would change the distance from 4.
  cam->transform().setPosition(normalize(cam->transform().position()) * 4);
  runFor(1);
  EXPECT_NEAR(engine::length(cam->transform().position()), 4, 1e-3f);
}

TEST_F(CameraScripts, TheChaseCameraIsSizedFromTheVehiclesLargestHalfSize) {
  struct Case {
    const char* what;
    engine::Vec3 body;  // full size of the body's box; zero: no mesh at all
    bool automatic;
    float distance, height;
  };
  // Distance is 1.2 times the largest half-size and height is half of it, but at least 1. A length
  // of 5 gives 2.5, hence 3 and 1.25; a length of 3.2 gives 1.6, hence 1.92, and a height of 0.8
  // raised to 1.
  const Case cases[] = {
      {"half-size 2.5", {5, 2, 3}, true, 3, 1.25f},
      {"half-size 1.6: the height holds at 1", {3.2f, 1, 2}, true, 1.92f, 1},
      {"only trails and particles", {}, true, 0, 1},
      {"automatic off keeps the authored values", {5, 2, 3}, false, 10, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* car = make("Car");
    car->setActive(false);  // measured when it is first switched on, as the scene's vehicles are
    // A turned car has a larger box along the world axes: 5 by 3 at 45 degrees spans about 5.66,
    // which would give a distance near 3.4 instead of 3.
    car->transform().setRotation(engine::Quat::euler(0, 45, 0));
    // The parts wake after the root: the measure must count them all the same.
    if (c.body != engine::Vec3{})
      scene().createObject("Body", &car->transform())->addComponent<engine::MeshRenderer>()->setSize(c.body);
    // If this part were counted, its half-size of 20 would push the distance to 24.
    engine::GameObject* hidden = scene().createObject("Spare", &car->transform());
    hidden->addComponent<engine::MeshRenderer>()->setSize({40, 40, 40});
    hidden->setActive(false);  // inactive parts are left out
    car->addComponent<engine::TrailRenderer>();
    car->addComponent<engine::ParticleSystem>();
    auto* config = car->addComponent<Self_CameraConfig>();
    // Has to be set while the car is still inactive, because switching it on is what starts the
    // measuring.
    config->automatic = c.automatic;
    car->setActive(true);
    EXPECT_NEAR(config->distance, c.distance, 1e-4f);
    EXPECT_NEAR(config->height, c.height, 1e-4f);
    EXPECT_NEAR(yaw(car->transform()), 45, 1e-3f) << "measured square, then turned back";
    scene().destroy(*car);
    frames(1);
  }
}

TEST_F(CameraScripts, SetCameraSettingsHandsTheSizesToTheChaseCameraIfTheSceneHasOne) {
  auto* config = make("Car")->addComponent<Self_CameraConfig>();
  // Written after the component was added, so these sizes replace whatever it worked out on
  // waking.
  config->distance = 7;
  config->height = 2;
  config->SetCameraSettings();  // no chase camera: nothing to do
  auto* chase = make("Chase")->addComponent<platform::ChaseCamera>();
  float before = chase->distance;
  // Shows that the camera does not hold 7 already, so the equality below can only come from the
  // hand-over.
  EXPECT_NE(before, 7);
  config->SetCameraSettings();
  EXPECT_EQ(chase->distance, 7);
  EXPECT_EQ(chase->height, 2);
}
