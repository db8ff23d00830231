/*
 * Drives the test course through each way of giving input and checks what reaches the vehicle.
 * Keys, pad, pointer and tilt events enter through the engine's input, a frame passes, and
 * PlayerInput::read() gives the combined result. Later tests replace the player's input with a
 * scripted one to study the chase camera, or add an autopilot and block its way. Each test has an
 * engine of its own, but the chosen touch mode outlives the engine, so the fixture resets it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "platform/drive/Autopilot.h"
#include "platform/drive/ChaseCamera.h"
#include "platform/drive/ChaseView.h"
#include "platform/drive/DriveSettings.h"
#include "platform/drive/DriveVehicle.h"
#include "platform/drive/PlayerInput.h"
#include "platform/drive/TouchSteeringWheel.h"

using platform::MobileInputMode;
using platform::PlayerInput;

namespace {

// The test course: the jeep at its start and the four sets of on-screen
// controls (screen positions below are their centres in UI units).
class Controls : public ::testing::Test {
 protected:
  void SetUp() override { open("Course"); }
  // The touch mode survives the engine, as the mode test relies on. Without this reset the next
  // test could start with another set of controls and its pointer positions would miss.
  void TearDown() override {
    engine_.reset();
    platform::setMobileInputMode(MobileInputMode::TouchButtons);
  }
  void open(const std::string& scene) {
    engine_.reset();
    engine_.emplace(engine::Engine::Options{TREKMOOR_CONTENT_DIR, "testcourse", 1});
    engine_->start(scene);
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60);
  }
  void key(engine::Key k, bool down) {
    engine_->input().keyEvent(k, down);
    frames(1);
  }
  // "move" and "down" are recognised; any other word counts as letting go. A frame follows each
  // event, so a caller can read the input straight away.
  void pointer(const char* what, float x, float y) {
    if (std::string(what) == "move")
      engine_->input().pointerMove({x, y});
    else
      engine_->input().pointerEvent(std::string(what) == "down", {x, y});
    frames(1);
  }
  bool active(const std::string& path) { return engine_->activeScene()->find(path)->activeInHierarchy(); }
  // Looks the vehicle up anew at each call, so it stays right after open() has replaced the
  // engine. A reference kept across open() would not.
  platform::DriveVehicle& jeep() {
    return *engine_->activeScene()->find("Jeep")->getComponent<platform::DriveVehicle>();
  }

  std::optional<engine::Engine> engine_;
};

}  // namespace

TEST_F(Controls, KeyboardArrowsAndLettersDriveThePlayersVehicle) {
  // The expected values start with throttle and steer and end with the handbrake. Down and S give
  // a negative throttle and leave the third value at zero. Every key is released and checked for a
  // neutral input, so no case leaks into the next.
  struct Case {
    engine::Key key;
    platform::DriveInput want;
  };
  const Case cases[] = {
      {engine::Key::Up, {1, 0, 0, false}},    {engine::Key::W, {1, 0, 0, false}},
      {engine::Key::Down, {-1, 0, 0, false}}, {engine::Key::S, {-1, 0, 0, false}},
      {engine::Key::Left, {0, -1, 0, false}}, {engine::Key::A, {0, -1, 0, false}},
      {engine::Key::Right, {0, 1, 0, false}}, {engine::Key::D, {0, 1, 0, false}},
      {engine::Key::Space, {0, 0, 0, true}},
  };
  for (const Case& c : cases) {
    key(c.key, true);
    EXPECT_EQ(PlayerInput::read(), c.want) << engine::keyName(c.key);
    key(c.key, false);
    EXPECT_EQ(PlayerInput::read(), platform::DriveInput{});
  }
  key(engine::Key::Up, true);
  frames(120);
  EXPECT_GT(jeep().forwardSpeedKmh(), 20);
  EXPECT_EQ(jeep().lastInput().throttle, 1);
}

TEST_F(Controls, TheGamepadSteersWithTheLeftStickAndDrivesWithTheTriggers) {
  engine_->input().padAxis(engine::PadAxis::LeftX, 0.1f);  // inside the dead zone
  engine_->input().padAxis(engine::PadAxis::TriggerRight, 0.8f);
  frames(1);
  EXPECT_EQ(PlayerInput::read().steer, 0);
  EXPECT_FLOAT_EQ(PlayerInput::read().throttle, 0.8f);
  // The triggers work against each other: 0.8 on the right, still held from before, less 1 on the
  // left gives a throttle of -0.2.
  engine_->input().padAxis(engine::PadAxis::LeftX, -1);
  engine_->input().padAxis(engine::PadAxis::TriggerLeft, 1);
  engine_->input().padButton(engine::PadButton::X, true);
  frames(1);
  EXPECT_FLOAT_EQ(PlayerInput::read().steer, -1);
  EXPECT_NEAR(PlayerInput::read().throttle, -0.2f, 1e-6);
  EXPECT_TRUE(PlayerInput::read().handbrake);
}

TEST_F(Controls, TheInputModeChoosesWhichSetIsShownAndIsKeptAcrossScenes) {
  // The order must follow the values of MobileInputMode, because the index is cast to the mode.
  // Checking all four sets for each mode proves that exactly one is shown.
  const char* sets[] = {"Controls/TouchButtons", "Controls/Gyro", "Controls/SteeringWheel", "Controls/Joystick"};
  for (int mode = 0; mode < 4; ++mode) {
    platform::setMobileInputMode(static_cast<MobileInputMode>(mode));
    frames(1);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(active(sets[s]), s == mode) << "mode " << mode << ", set " << sets[s];
  }
  open("Course");  // a new scene starts with the chosen set
  EXPECT_TRUE(active("Controls/Joystick"));
  EXPECT_FALSE(active("Controls/TouchButtons"));
}

TEST_F(Controls, TouchButtonsAreHeldWhilePressedAndLetGoWhenThePointerLeavesThem) {
  pointer("down", 1760, 880);  // Accelerate
  EXPECT_EQ(PlayerInput::read().throttle, 1);
  frames(90);
  EXPECT_GT(jeep().forwardSpeedKmh(), 10);
  // The pointer is still down here, so leaving the button is enough to end the throttle. The
  // release that follows happens away from the button.
  pointer("move", 1000, 500);  // slid off the button
  EXPECT_EQ(PlayerInput::read().throttle, 0);
  pointer("up", 1000, 500);
  pointer("down", 140, 920);  // Left
  EXPECT_EQ(PlayerInput::read().steer, -1);
  pointer("up", 140, 920);
  pointer("down", 1520, 920);  // Brake
  EXPECT_EQ(PlayerInput::read().throttle, -1);
  pointer("up", 1520, 920);
  EXPECT_EQ(PlayerInput::read(), platform::DriveInput{});
}

TEST_F(Controls, TheSteeringWheelTurnsWithADragAroundItsCentreAndReturnsWhenLetGo) {
  platform::setMobileInputMode(MobileInputMode::SteeringWheel);
  frames(1);
  // The wheel's centre is (260, 820): from its top to its right is a quarter turn clockwise.
  pointer("down", 260, 670);
  // Pointer y grows downwards, so the press 150 units above the centre is the top. This point, 106
  // right and 106 up, lies at 45 degrees, so the drag follows the rim. At the right the wheel has
  // turned 90 of its 120 degrees: a steer of 0.75.
  pointer("move", 366, 714);
  pointer("move", 410, 820);
  EXPECT_NEAR(PlayerInput::read().steer, 90.0f / 120, 0.01f);
  pointer("move", 260, 970);  // on to the bottom: 180 degrees, past full lock at 120
  EXPECT_FLOAT_EQ(PlayerInput::read().steer, 1);
  pointer("up", 260, 970);
  // Thirty frames can unwind 180 degrees, enough even for the full turn dragged here. The wheel
  // must then rest at exactly zero, not swing past it.
  frames(30);  // half a second at 360 degrees a second
  EXPECT_EQ(PlayerInput::read().steer, 0);
  EXPECT_EQ(engine_->activeScene()
                ->find("Controls/SteeringWheel/Wheel")
                ->getComponent<platform::TouchSteeringWheel>()
                ->angle(),
            0);
}

TEST_F(Controls, TheJoystickSteersSidewaysAndDrivesForwardAndBack) {
  platform::setMobileInputMode(MobileInputMode::Joystick);
  frames(1);
  pointer("down", 260, 820 - 100);
  pointer("move", 260, 820 - 200);  // straight up, beyond its 130-unit reach
  EXPECT_FLOAT_EQ(PlayerInput::read().throttle, 1);
  EXPECT_EQ(PlayerInput::read().steer, 0);
  EXPECT_FLOAT_EQ(
      engine_->activeScene()->find("Controls/Joystick/Stick/Knob")->getComponent<engine::UiRect>()->position.y, -130);
  // 65 of 130 units is a deflection of 0.5. The dead zone of 0.1 is taken off and the rest
  // stretched back to full range, which gives 0.4 / 0.9, about 0.444. The pointer is level with
  // the centre again, so the throttle falls to zero.
  pointer("move", 260 + 65, 820);  // half way right
  EXPECT_NEAR(PlayerInput::read().steer, (0.5f - 0.1f) / 0.9f, 1e-4f);
  EXPECT_EQ(PlayerInput::read().throttle, 0);
  pointer("up", 325, 820);
  EXPECT_EQ(PlayerInput::read(), platform::DriveInput{});
}

TEST_F(Controls, GyroTiltComesFromTheTiltKeysOrASidewaysDrag) {
  platform::setMobileInputMode(MobileInputMode::Gyro);
  frames(1);
  key(engine::Key::E, true);
  frames(30);  // 90 degrees a second reaches the 30-degree tilt in a third of a second
  EXPECT_FLOAT_EQ(PlayerInput::read().steer, 1);
  key(engine::Key::E, false);
  frames(30);
  EXPECT_EQ(PlayerInput::read().steer, 0);
  pointer("down", 960, 540);
  // The drag is measured from where it began, at x = 960: 150 of 300 units to the left gives
  // exactly -0.5, with no dead zone taken off.
  pointer("move", 960 - 150, 540);  // half of the 300-unit span to the left
  EXPECT_NEAR(PlayerInput::read().steer, -0.5f, 1e-4f);
  pointer("up", 810, 540);
  pointer("down", 1760, 880);  // the set's own accelerator
  EXPECT_EQ(PlayerInput::read().throttle, 1);
}

TEST_F(Controls, AScriptedInputStandsInForThePlayerUntilCleared) {
  PlayerInput::setScripted(platform::DriveInput{0.5f, -0.25f, 0, false});
  key(engine::Key::Up, true);
  EXPECT_EQ(PlayerInput::read(), (platform::DriveInput{0.5f, -0.25f, 0, false}));
  // The held key was hidden, not lost: it counts again as soon as the script is cleared, without
  // another frame or key event.
  PlayerInput::setScripted(std::nullopt);
  EXPECT_EQ(PlayerInput::read().throttle, 1);
}

TEST_F(Controls, TheChaseCameraTakesUpTheVehiclesOwnViewAndLooksDownByItsPitchAtRest) {
  auto* cam = engine_->activeScene()->findObjectOfType<platform::ChaseCamera>();
  auto* view = jeep().gameObject().getComponent<platform::ChaseView>();
  ASSERT_TRUE(cam && view);
  EXPECT_EQ(cam->distance, view->distance);
  EXPECT_EQ(cam->height, view->height);
  frames(120);
  engine::Vec3 f = cam->transform().forward();
  // The angle between the view direction and the horizontal, positive when looking down, hence the
  // minus on f.y.
  float down = std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)) * engine::kRadToDeg;
  EXPECT_NEAR(down, view->pitch, 1.5f);  // the ground under the jeep is not quite level
}

TEST_F(Controls, TheChaseCameraSitsBehindAndAboveAndSwingsRoundWithTheVehicle) {
  auto* cam = engine_->activeScene()->findObjectOfType<platform::ChaseCamera>();
  ASSERT_TRUE(cam);
  cam->distance = 8;
  cam->height = 3;
  frames(60);
  // Measures the camera from the vehicle as distance behind and height above. The nose is
  // flattened first, so a slope under the wheels does not shorten the distance. With the nose at
  // (0, 0, 1) and the camera offset by (0, 3, -8), the result is 8 and 3.
  auto behind = [&] {
    engine::Vec3 v = jeep().transform().position(), c = cam->transform().position();
    engine::Vec3 nose = jeep().transform().forward();
    engine::Vec3 flatNose = engine::normalize({nose.x, 0, nose.z});
    engine::Vec3 off = c - v;
    return std::pair{-engine::dot(engine::Vec3{off.x, 0, off.z}, flatNose), off.y};
  };
  auto [back, up] = behind();
  EXPECT_NEAR(back, 8, 0.3f);
  EXPECT_NEAR(up, 3, 0.3f);
  // Looking at the vehicle.
  engine::Vec3 look = engine::normalize(jeep().transform().position() - cam->transform().position());
  EXPECT_GT(engine::dot(look, cam->transform().forward()), 0.95f);
  // At speed into a sharp turn: the camera lags round behind, then settles behind again.
  auto lagDegrees = [&] {
    engine::Vec3 off = cam->transform().position() - jeep().transform().position();
    engine::Vec3 nose = jeep().transform().forward();
    float a = std::atan2(-off.x, -off.z) - std::atan2(nose.x, nose.z);
    return std::fabs(std::remainder(a, 2 * engine::kPi)) * engine::kRadToDeg;
  };
  PlayerInput::setScripted(platform::DriveInput{1, 0, 0, false});
  frames(180);
  EXPECT_LT(lagDegrees(), 3);
  PlayerInput::setScripted(platform::DriveInput{0.3f, 1, 0, false});
  // The peak over the second of turning is what counts, as the lag changes from frame to frame and
  // the last frame need not show the most.
  float most = 0;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    most = std::max(most, lagDegrees());
  }
  EXPECT_GT(most, 10);  // it swings round smoothly, not rigidly fixed
  EXPECT_LT(most, 60);  // yet keeps up
  PlayerInput::setScripted(platform::DriveInput{0, 0, 1, false});
  frames(240);
  // The script is cleared before the last checks, so it does not stay in force after this test.
  PlayerInput::setScripted(std::nullopt);
  EXPECT_LT(lagDegrees(), 3);
  EXPECT_NEAR(behind().first, 8, 0.3f);
}

TEST_F(Controls, AnAutopilotFacingAWallReportsItIsStuckAndBacksUp) {
  // A wall across the way to the first checkpoint, close in front of the jeep.
  engine::Scene& scene = *engine_->activeScene();
  engine::GameObject* wall = scene.createObject("Wall");
  engine::Vec3 at = jeep().transform().position(), nose = jeep().transform().forward();
  // Twelve units ahead along the nose and turned like the jeep, so the box stands square across
  // the way: 60 wide and only 1 deep.
  wall->transform().setPosition(at + nose * 12 + engine::Vec3{0, 1, 0});
  wall->transform().setRotation(jeep().transform().rotation());
  wall->addComponent<engine::BoxCollider>()->setSize({60, 6, 1});
  auto* pilot = jeep().gameObject().addComponent<platform::Autopilot>();
  float reversing = 0;
  // Stops on the frame that first reports being stuck, so the second measured below starts right
  // there. Twelve seconds is the limit for getting stuck at all.
  for (int i = 0; i < 60 * 12 && pilot->stuckCount() == 0; ++i) frames(1);
  ASSERT_EQ(pilot->stuckCount(), 1);
  for (int i = 0; i < 60; ++i) {
    frames(1);
    // Keeps the lowest speed reached, since the autopilot may be going forward again by the end of
    // the second.
    reversing = std::min(reversing, jeep().forwardSpeedKmh());
  }
  EXPECT_LT(reversing, -3);
  bool reported = false, warned = false;
  for (const auto& e : engine_->transcript().events()) {
    // Being stuck has to show up twice, as an event with fields and as a warning in words, and
    // both must name the checkpoint it was heading for.
    if (e.type == "autopilot" && e.text("event") == "stuck" && e.text("target") == "Course/CP1") reported = true;
    if (e.type == "warning" && e.text("text") == "autopilot of Jeep is stuck short of Course/CP1") warned = true;
  }
  EXPECT_TRUE(reported);
  EXPECT_TRUE(warned);
}
