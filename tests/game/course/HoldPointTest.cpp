/*
 * Checks that staying in a hold point for four seconds wins the level, and that leaving starts the
 * count again. The first test calls the handlers directly, which gives exact control over the
 * number and order of reports. The second moves a body in and out and lets the physics step
 * produce them. Both read the result from the level controller and the slider.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Widgets.h"
#include "game/course/PointActivityController.h"
#include "game/level/LevelController.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"

using game::PointActivityController;

namespace {

// A hold point in the fixture scene "Course", with its slider (0 to 4) and
// the scene's LevelController to complete.
class HoldPoint : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    start("Course");
    zoneObject = scene().createObject("Zone");
    auto* box = zoneObject->addComponent<engine::BoxCollider>();
    // The box reaches 4 units from the origin on each side, which the positions used below rely
    // on.
    box->setSize({8, 8, 8});
    box->setTrigger(true);
    point = zoneObject->addComponent<PointActivityController>();
    point->ProgressSlider = &component<engine::Slider>("Ui/Hold");
  }
  // Placed at z = 40, well outside the zone, so that the contacts come from the test's own calls
  // and not from an overlap.
  engine::Collider& collider(const std::string& name, const std::string& tag) {
    engine::GameObject* o = scene().createObject(name);
    o->setTag(tag);
    o->transform().setPosition({0, 0, 40});
    return *o->addComponent<engine::SphereCollider>();
  }
  bool won() { return game::LevelController::Instance()->levelOver(); }
  bool sliderShown() { return object("Ui/Hold").activeSelf(); }
  float slider() { return component<engine::Slider>("Ui/Hold").value(); }

  // Both are replaced by each SetUp, so copies kept from an earlier scene go stale.
  engine::GameObject* zoneObject = nullptr;
  PointActivityController* point = nullptr;
};

}  // namespace

TEST_F(HoldPoint, FourSecondsOfStayReportsWinOnceAndAnyExitStartsTheCountAgain) {
  enum Kind { Enter, Stay, Exit };
  // The order must match the array of colliders built for each case, which is indexed by these
  // values.
  enum Who { Car, Wheel, Crate };  // two colliders of the vehicle, and something else
  struct Report {
    Kind kind;
    Who who;
    int times;
  };
  // Reports run in the order listed. 150 stays, an exit by the crate and 60 more stays leave 60 x
  // 0.02 = 1.2 s. The car's 100 and the wheel's 101 share one count, and 201 reports win.
  struct Case {
    const char* what;
    std::vector<Report> reports;
    bool won;
    float slider;  // value shown after the reports
    bool shown;
  };
  // 0.02 s a report in single precision: 200 of them stop just below 4 s.
  const Case cases[] = {
      {"4 s less one step", {{Enter, Car, 1}, {Stay, Car, 200}}, false, 3.99999f, true},
      {"the report that reaches 4 s", {{Enter, Car, 1}, {Stay, Car, 201}}, true, 4, true},
      {"later reports only move the slider", {{Enter, Car, 1}, {Stay, Car, 251}}, true, 4, true},
      {"3.9 s, out and back: a full 4 s again",
       {{Enter, Car, 1}, {Stay, Car, 195}, {Exit, Car, 1}, {Enter, Car, 1}, {Stay, Car, 200}},
       false,
       3.99999f,
       true},
      {"another collider leaving resets it, the next stay shows it again",
       {{Enter, Car, 1}, {Stay, Car, 150}, {Exit, Crate, 1}, {Stay, Car, 60}},
       false,
       1.2f,
       true},
      {"any exit hides the slider", {{Enter, Car, 1}, {Stay, Car, 10}, {Exit, Crate, 1}}, false, 0.2f, false},
      {"two of the vehicle's colliders count twice",
       {{Enter, Car, 1}, {Enter, Wheel, 1}, {Stay, Car, 100}, {Stay, Wheel, 101}},
       true,
       4,
       true},
      {"other tags count nothing", {{Enter, Crate, 1}, {Stay, Crate, 300}}, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // a fresh scene and point
    engine::Collider* who[] = {&collider("Car", "Player"), &collider("Wheel", "Player"),
                               &collider("Crate", "Untagged")};
    for (const Report& r : c.reports)
      for (int i = 0; i < r.times; ++i) {
        engine::Collider& other = *who[r.who];
        if (r.kind == Enter) point->onTriggerEnter(other);
        if (r.kind == Stay) point->onTriggerStay(other);
        if (r.kind == Exit) point->onTriggerExit(other);
      }
    EXPECT_EQ(won(), c.won);
    // Despite its name, isEnter stays false after a mere entry; it turns true with the win.
    EXPECT_EQ(point->isEnter, c.won);
    // This tolerance cannot tell 3.99999 from 4, so the win check above is what separates 200
    // reports from 201. After 251 reports, 5.02 s, the slider still reads 4, its upper end.
    EXPECT_NEAR(slider(), c.slider, 1e-4f);
    EXPECT_EQ(sliderShown(), c.shown);
  }
}

TEST_F(HoldPoint, AVehicleStandingInTheVolumeWinsAfterFourSecondsOfGameTime) {
  engine::GameObject* car = scene().createObject("Car");
  car->setTag("Player");
  // Starts well outside the box, whose edge is at z = -4. Being kinematic, the body moves only
  // where the test puts it and does not fall.
  car->transform().setPosition({0, 0, -30});
  car->addComponent<engine::SphereCollider>()->setRadius(1);
  car->addComponent<engine::RigidBody>()->setKinematic(true);
  runFor(1);
  EXPECT_FALSE(sliderShown());
  car->transform().setPosition({0, 0, 0});
  runFor(3.9);
  EXPECT_TRUE(sliderShown());
  EXPECT_FALSE(won());
  car->transform().setPosition({0, 0, -30});  // out before the time: no win, the slider goes
  // Time for a physics step to notice that the car has left and to report the exit.
  runFor(0.2);
  EXPECT_FALSE(sliderShown());
  car->transform().setPosition({0, 0, 0});
  // Had the first stay been kept, the count would now stand at 7.8 s and the level would be won.
  runFor(3.9);
  EXPECT_FALSE(won()) << "the count started again from 0";
  // The second stay reaches 4.1 s, just past the limit.
  runFor(0.2);
  EXPECT_TRUE(won());
  EXPECT_NEAR(slider(), 4, 0.05f);
}
