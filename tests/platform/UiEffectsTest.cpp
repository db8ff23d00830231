/*
 * Checks the timing of a tween, a shine and an orbiting camera by running a real engine for a set
 * time and sampling the component. Each test builds its own objects in the empty scene that SetUp
 * starts, sets the component's fields, then alternates between running frames and checking values.
 * The sampling times fall where the result is easy to work out, such as half a cycle or a quarter
 * turn. Tolerances leave room for a frame of rounding.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiRect.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/tween/ShineEffect.h"
#include "platform/tween/UiTween.h"
#include "support/EngineFixture.h"

using platform::OrbitCamera;
using platform::ShineEffect;
using platform::UiTween;

class UiEffects : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The base creates the engine that start() and make() work on, so it has to run first.
    EngineTest::SetUp();
    start("Empty");
  }
  engine::GameObject* make(const std::string& name) { return scene().createObject(name); }
};

TEST_F(UiEffects, APulsePlaysHoldsWherePausedAndGoesOnFromThere) {
  engine::GameObject* arrow = make("Arrow");
  arrow->transform().setLocalScale({2, 2, 1});
  auto* tween = arrow->addComponent<UiTween>();
  tween->period = 1;
  tween->amount = {0.5f, 0.5f, 0};
  runFor(0.5);
  EXPECT_EQ(arrow->transform().localScale(), (engine::Vec3{2, 2, 1}));  // authored, not yet played

  tween->play();
  // The amount is a share of the authored scale: at full weight x is 2 * (1 + 0.5) = 3, not 2.5.
  runFor(0.5);  // half a cycle: the peak
  EXPECT_NEAR(arrow->transform().localScale().x, 3.0f, 0.05f);
  EXPECT_NEAR(tween->weight(), 1.0f, 0.01f);
  tween->pause();
  // These 0.3 s must not count towards the cycle. If they did, the next 0.5 s would end at 1.3
  // periods instead of 1, and the scale would not be back at 2.
  runFor(0.3);
  EXPECT_NEAR(arrow->transform().localScale().x, 3.0f, 0.05f);
  tween->play();
  runFor(0.5);  // back to rest a cycle after it began
  EXPECT_NEAR(arrow->transform().localScale().x, 2.0f, 0.05f);
  EXPECT_FLOAT_EQ(arrow->transform().localScale().z, 1.0f);
}

TEST_F(UiEffects, APositionBounceMovesTheUiBoxAndRunsOnUnderAPausedGame) {
  engine::GameObject* arrow = make("Arrow");
  arrow->addComponent<engine::UiRect>()->position = {100, 50};
  auto* tween = arrow->addComponent<UiTween>();
  tween->property = UiTween::Property::Position;
  tween->shape = UiTween::Shape::Bounce;
  tween->amount = {0, -40, 0};
  tween->period = 1;
  tween->play();
  // Half a real second is now only 0.00005 s of game time, so the box can reach its peak of 50 -
  // 40 = 10 only if the tween runs on real time.
  engine().clock().setTimeScale(0.0001f);
  runFor(0.5);
  engine::Vec2 p = arrow->getComponent<engine::UiRect>()->position;
  EXPECT_FLOAT_EQ(p.x, 100);
  EXPECT_NEAR(p.y, 10, 1);
}

TEST_F(UiEffects, AShineSweepsOnlyWhileEnabledAndEnablingStartsAFreshSweep) {
  engine::GameObject* button = make("Level1");
  auto* shine = button->addComponent<ShineEffect>();
  shine->setEnabled(false);
  shine->duration = 1;
  shine->interval = 1;
  runFor(0.5);
  EXPECT_FLOAT_EQ(shine->sweep(), 0);

  shine->enable();
  runFor(0.5);
  EXPECT_NEAR(shine->sweep(), 0.5f, 0.02f);
  // 1.5 s after enabling: the 1 s sweep is over and the 1 s rest is half done, which reads as a
  // negative value.
  runFor(1.0);
  EXPECT_LT(shine->sweep(), 0);  // resting between sweeps
  runFor(0.75);
  EXPECT_NEAR(shine->sweep(), 0.25f, 0.02f);  // the next sweep
  // The sweep stood at 0.25, and no frame runs before the next check, so the 0 must come from
  // enabling itself.
  shine->setEnabled(false);
  shine->enable();
  EXPECT_FLOAT_EQ(shine->sweep(), 0);
}

TEST_F(UiEffects, TheOrbitCameraCirclesItsTargetOnlyWhileEnabledAndLooksAtIt) {
  engine::GameObject* car = make("Car");
  car->transform().setPosition({10, 0, 5});
  engine::GameObject* cam = make("Cam");
  cam->transform().setPosition({1, 1, 1});
  auto* orbit = cam->addComponent<OrbitCamera>();
  orbit->distance = 4;
  orbit->height = 2;
  orbit->speed = 90;
  frames(10);
  EXPECT_EQ(cam->transform().position(), (engine::Vec3{1, 1, 1}));  // no target yet

  orbit->setTarget(&car->transform());
  // 90 degrees in one second at distance 4 puts the camera at x = 10 + 4 and z = 5, with y at the
  // height of 2 because the car is at 0.
  runFor(1);  // a quarter turn from the +z side to the +x side
  engine::Vec3 p = cam->transform().position();
  EXPECT_NEAR(p.x, 14, 0.1f);
  EXPECT_NEAR(p.y, 2, 1e-4f);
  EXPECT_NEAR(p.z, 5, 0.1f);
  engine::Vec3 look = cam->transform().forward();
  engine::Vec3 toCar = engine::normalize(car->transform().position() - p);
  EXPECT_NEAR(engine::dot(look, toCar), 1, 1e-4f);

  orbit->setEnabled(false);
  runFor(1);
  // Compared exactly, since a disabled camera must not be moved at all.
  EXPECT_EQ(cam->transform().position(), p);
}
