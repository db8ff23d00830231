/*
 * Runs the course's small moving decorations, the cut scene's prop chooser and the gift button in
 * an otherwise empty scene. Objects are built in code, their fields are set before the first
 * frame, and simulated time is then advanced. Results are read from transforms, the material,
 * active flags or the transcript. Settings live in a memory store that is replaced for every test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transcript.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/CoinRotator.h"
#include "game/course/HeliFanRotation.h"
#include "game/course/OffsetTextureMovement.h"
#include "game/course/cutsceneprops.h"
#include "game/course/gift.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"

using game::HeliFanRotation;

namespace {

class AmbientProps : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    start("Empty");
  }
  // The authored angles are set before the component is added, so that it can take its start angle
  // from them. Axis, speed and slowing are in place before the first frame.
  HeliFanRotation* rotor(HeliFanRotation::Axis axis, float speed, bool slowing, engine::Vec3 authored = {}) {
    engine::GameObject* o = scene().createObject("Rotor");
    o->transform().setLocalEulerAngles(authored);
    auto* r = o->addComponent<HeliFanRotation>();
    r->HeliAxisToRotate = axis;
    r->Speed = speed;
    r->IsSlowing = slowing;
    return r;
  }
  // Reads the private running angle by field name. Unlike Euler angles it does not wrap, so two
  // full turns read 720 and not 0.
  static float angle(const engine::Component& c) { return c.type().field("rot")->read(c).asNumber(); }
};

}  // namespace

TEST_F(AmbientProps, RotorsSpinOnTheirAxisAndOnXRunTheirSpeedUpOrDown) {
  using Axis = HeliFanRotation::Axis;
  struct Case {
    const char* what;
    Axis axis;
    float speed;
    bool slowing;
    double seconds;
    float angle;       // degrees turned since the start
    float finalSpeed;  // and the speed then (tolerance: one step of 5000 x 1/60)
  };
  const float step = HeliFanRotation::kSpeedChange / 60;
  // Spinning down from 10000 at 5000 a second takes 2 s and covers 10000 x 2 / 2 = 10000 degrees;
  // the third second adds almost nothing. The two X speeds are expected in the middle of a band
  // one step wide, since the speed may end anywhere within a step of its limit.
  const Case cases[] = {
      {"Y at 720: two turns a second", Axis::Y, 720, false, 1, 720, 720},
      {"Z keeps its speed whatever IsSlowing says", Axis::Z, 300, true, 2, 600, 300},
      {"X spinning down from 10000 ends just below 0", Axis::X, 10000, true, 3, 10000, -step / 2},
      {"X spinning up holds about 10000", Axis::X, 10000, false, 2, 20000, 10000 + step / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeliFanRotation* r = rotor(c.axis, c.speed, c.slowing);
    runFor(c.seconds);
    // The 2 % leaves room for a frame more or less: at 720 degrees a second one frame is 12
    // degrees, and 15.4 are allowed.
    EXPECT_NEAR(angle(*r), c.angle, c.angle * 0.02f + 1);
    EXPECT_NEAR(r->Speed, c.finalSpeed, step / 2 + 1);
    // The tolerance above would accept a speed of up to 1, so the sign is checked on its own.
    if (c.axis == Axis::X && c.slowing) {
      EXPECT_LT(r->Speed, 0) << "it overshoots into a slow backward turn";
    }
  }
}

TEST_F(AmbientProps, ARotorWritesItsWholeRotationFromItsStartAngle) {
  using Axis = HeliFanRotation::Axis;
  HeliFanRotation* still = rotor(Axis::Y, 0, false);
  HeliFanRotation* tilted = rotor(Axis::Y, 90, false, {30, 0, 0});
  frames(1);
  EXPECT_FLOAT_EQ(angle(*still), 0) << "authored at rest: angle 0";
  runFor(1);
  engine::Vec3 e = tilted->transform().localRotation().eulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f) << "the authored tilt is replaced";
  EXPECT_NEAR(e.z, 0, 1e-3f);
  // The single frame before the second can add 90 / 60 = 1.5 degrees, which the tolerance of 2
  // covers.
  EXPECT_NEAR(e.y, 90, 2);
}

TEST_F(AmbientProps, ACoinTurns230DegreesASecondAtAnyFrameRate) {
  for (double fps : {20.0, 60.0, 144.0}) {
    engine::GameObject* coin = scene().createObject("Coin");
    coin->addComponent<game::CoinRotator>();
    // Half a second is 10 frames at 20 fps and 72 at 144 fps, and both must give 230 x 0.5 = 115
    // degrees.
    runFor(0.5, 1 / fps);
    engine::Vec3 f = coin->transform().forward();
    // The heading about the upright axis, taken from the forward vector. It stays below 180
    // degrees, where atan2 would change sign.
    EXPECT_NEAR(std::atan2(f.x, f.z) * engine::kRadToDeg, 115, 0.5f) << fps << " fps";
    scene().destroy(*coin);
  }
}

TEST_F(AmbientProps, WaterScrollsItsTextureWithGameTime) {
  engine::GameObject* water = scene().createObject("Water");
  auto* mesh = water->addComponent<engine::MeshRenderer>();
  water->addComponent<game::OffsetTextureMovement>();
  scene().createObject("Bare")->addComponent<game::OffsetTextureMovement>();  // no renderer: nothing to scroll
  runFor(5);
  engine::Vec2 offset = mesh->material().textureOffset;
  // The offset follows the clock's total time, not the 5 s run here, so it is compared with the
  // clock; at 5 s it is about 0.2.
  EXPECT_NEAR(offset.x, engine::Time::time() * 0.04, 1e-4);
  EXPECT_EQ(offset.y, 0);
}

TEST_F(AmbientProps, TheCutSceneShowsThePropsOfTheChosenLevelAndTheChosenVehicleOnly) {
  struct Case {
    int32_t level, vehicle;
    const char* props;  // which of three prop sets and three cars are on afterwards
    const char* cars;
  };
  // The last row is out of range on both sides, level 3 of three sets and vehicle -1, and must
  // switch on nothing.
  const Case cases[] = {{1, 2, "010", "001"}, {0, 0, "100", "100"}, {3, -1, "000", "000"}};
  for (const Case& c : cases) {
    game::PlayerPrefsHandler::setSelectedModeNumber(2);
    game::PlayerPrefsHandler::setSelectedLevelWRTModeNo(c.level);
    game::PlayerPrefsHandler::setVehicleSelected(c.vehicle);
    // A new start clears away the objects of the row before. The choice is already stored when the
    // chooser runs in its first frame.
    start("Empty");
    std::vector<engine::GameObject*> props, cars;
    for (int i = 0; i < 3; ++i) {
      props.push_back(scene().createObject("Props" + std::to_string(i)));
      cars.push_back(scene().createObject("Car" + std::to_string(i)));
      // All begin hidden, so each '1' in the result was switched on by the chooser.
      props.back()->setActive(false);
      cars.back()->setActive(false);
    }
    auto* chooser = scene().createObject("CutScene")->addComponent<game::cutsceneprops>();
    chooser->cutsceneProp = props;
    chooser->cutscenecars = cars;
    frames(1);
    auto on = [](const std::vector<engine::GameObject*>& list) {
      std::string s;
      for (engine::GameObject* o : list) s += o->activeSelf() ? '1' : '0';
      return s;
    };
    EXPECT_EQ(on(props), c.props) << "level " << c.level;
    EXPECT_EQ(on(cars), c.cars) << "vehicle " << c.vehicle;
  }
}

TEST_F(AmbientProps, TheGiftButtonOnlyWritesItsLogLine) {
  scene().createObject("Gift")->addComponent<game::gift>()->check();
  bool logged = false;
  // The text is compared exactly, including the space at its end.
  for (const auto& e : engine().transcript().events())
    if (e.type == "log" && e.text("text") == "click ha ") logged = true;
  EXPECT_TRUE(logged);
}
