/*
 * Runs waypoint followers in an otherwise empty scene and checks where they drive, when a stopping
 * point holds them and which shapes the chain drawing emits. The fixture builds a chain as a
 * parent object with one child per point and gives its transform to a follower; the tests then
 * step the engine and read the follower's position, target index and enabled state. Trigger
 * reports are made by direct calls, so no collider has to move into a volume. A stopping point
 * works in two ways: it switches off its own follower and wheels, and it raises a flag that
 * followers read through the shared instance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/SphereCollider.h"
#include "game/course/GizmosWayPointShower.h"
#include "game/course/HeliFanRotation.h"
#include "game/course/StoppingPointHandler.h"
#include "game/course/WayPointHandler.h"
#include "support/EngineFixture.h"

using game::HeliFanRotation;
using game::StoppingPointHandler;
using game::WayPointHandler;

namespace {

class Waypoints : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    start("Empty");
  }
  engine::GameObject* chain(const std::string& name, const std::vector<engine::Vec3>& points) {
    engine::GameObject* parent = scene().createObject(name);
    // Children are created in point order, and that order gives the waypoint indexes the tests
    // expect in `pointer`.
    for (size_t i = 0; i < points.size(); ++i)
      scene().createObject("P" + std::to_string(i), &parent->transform())->transform().setPosition(points[i]);
    return parent;
  }
  // The fields are filled in after addComponent, because the follower takes its place only in the
  // first frame. A test can therefore still change `pointer` after this returns, as those starting
  // at 2 and 7 do.
  WayPointHandler* follower(engine::GameObject* points, float speed, float turn) {
    auto* f = scene().createObject("Follower")->addComponent<WayPointHandler>();
    f->WayPoints = &points->transform();
    f->MoveSpeed = speed;
    f->RotationSpeed = turn;
    return f;
  }
  StoppingPointHandler* stopper(WayPointHandler* halts, std::vector<HeliFanRotation*> wheels) {
    auto* s = scene().createObject("Stop")->addComponent<StoppingPointHandler>();
    s->wph = halts;
    s->wheelRot = std::move(wheels);
    return s;
  }
  HeliFanRotation* wheel() { return scene().createObject("Wheel")->addComponent<HeliFanRotation>(); }
  // The tag is what counts here: the stopping point ignores a collider on an untagged object, such
  // as the crate below.
  engine::Collider& player() {
    engine::GameObject* o = scene().createObject("Car");
    o->setTag("Player");
    return *o->addComponent<engine::SphereCollider>();
  }
  engine::Vec3 at(WayPointHandler* f) { return f->transform().position(); }
};

}  // namespace

TEST_F(Waypoints, TwoWaypointsTwentyApartMakeTheFollowerShuttleBetweenThem) {
  auto* f = follower(chain("Chain", {{0, 0, 0}, {0, 0, 20}}), 8, 6);
  std::vector<int32_t> targets;
  float farthest = 0, nearest = 20;
  for (int i = 0; i < 60 * 30; ++i) {
    frames(1);
    // Appends a target only when it differs from the last one, so the list holds one entry per leg
    // and not one per frame.
    if (targets.empty() || targets.back() != f->pointer) targets.push_back(f->pointer);
    farthest = std::max(farthest, at(f).z);
    nearest = std::min(nearest, at(f).z);
  }
  // It starts on waypoint 0, so heads for 1 at once, then turns back each time it comes within 5 units.
  ASSERT_GE(targets.size(), 6u);
  for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(targets[i], i % 2 == 0 ? 1 : 0) << i;
  EXPECT_GT(farthest, 15);
  EXPECT_LT(nearest, 5);
}

TEST_F(Waypoints, TheFollowerStartsOnItsWaypointAndDrivesCurvesTowardsTheNext) {
  auto* f = follower(chain("Chain", {{0, 0, 0}, {30, 0, 30}, {60, 0, 0}, {30, 0, -30}}), 10, 1);
  f->pointer = 2;
  frames(1);
  // On waypoint 2 at the start, so it takes waypoint 3 in its first frame.
  EXPECT_EQ(f->pointer, 3);
  // The follower was put on waypoint 2 at x = 60 and has already driven one frame: at speed 10 and
  // 60 frames a second that is about 0.17, inside the tolerance.
  EXPECT_NEAR(at(f).x, 60, 0.2f);
  engine::Vec3 heading = f->transform().forward();
  runFor(0.5);
  // It turns at a limited rate: its heading has swung, but not yet round to the waypoint.
  engine::Vec3 to = engine::normalize(engine::Vec3{30, 0, -30} - at(f));
  // Between unit vectors a larger dot product means a smaller angle, so growth shows a turn the
  // right way. The cap of 0.999 is an angle of about 2.6 degrees, which it must not have reached
  // yet.
  EXPECT_GT(engine::dot(f->transform().forward(), to), engine::dot(heading, to));
  EXPECT_LT(engine::dot(f->transform().forward(), to), 0.999f);
}

TEST_F(Waypoints, AFollowerWithNoStoppingPointInItsSceneDrivesOn) {
  auto* f = follower(chain("Chain", {{0, 0, 0}, {0, 0, 40}}), 10, 4);
  runFor(1);
  // One second at speed 10 makes 10 units; the tolerance is about three frames of travel.
  EXPECT_NEAR(at(f).z, 10, 0.5f);
}

TEST_F(Waypoints, TheStoppingPointHoldsTheFollowerAndWheelsWhileThePlayerStaysAndFreesThem1Point8sAfter) {
  auto* f = follower(chain("Chain", {{0, 0, 0}, {0, 0, 400}}), 10, 4);
  HeliFanRotation* w = wheel();
  StoppingPointHandler* stop = stopper(f, {w});
  engine::Collider& car = player();
  engine::Collider& crate = *scene().createObject("Crate")->addComponent<engine::SphereCollider>();
  // The components need one frame to start before the trigger calls below.
  frames(1);
  // Both lambdas want follower and wheel in the same state, so they are not opposites: with just
  // one of the two switched off, both return false.
  auto halted = [&] { return !f->enabled() && !w->enabled(); };
  auto freed = [&] { return f->enabled() && w->enabled(); };

  stop->onTriggerStay(crate);
  EXPECT_TRUE(freed()) << "other tags are ignored";
  stop->onTriggerStay(car);
  EXPECT_TRUE(stop->entered);
  EXPECT_TRUE(halted());
  engine::Vec3 held = at(f);
  runFor(1);
  EXPECT_EQ(at(f), held);

  stop->onTriggerExit(car);  // gone: the release follows 1.8 s later
  EXPECT_FALSE(stop->entered);
  runFor(1.0);
  EXPECT_TRUE(halted());
  stop->onTriggerStay(car);  // back within the 1.8 s
  // 1.0 + 0.85 = 1.85 s after the exit, just past the release at 1.8 s. The stay report in between
  // raised the flag again but did not cancel that release.
  runFor(0.85);
  EXPECT_TRUE(freed()) << "the first exit's release still comes";
  EXPECT_EQ(at(f), held) << "but the follower sees the flag and stays";
  stop->onTriggerStay(car);
  EXPECT_TRUE(halted()) << "the next stay report switches them off again";

  stop->onTriggerExit(car);
  // Brackets the 1.8 s delay: still halted at 1.7 s, freed by 1.9 s.
  runFor(1.7);
  EXPECT_TRUE(halted());
  runFor(0.2);
  EXPECT_TRUE(freed());
  runFor(0.5);
  EXPECT_GT(at(f).z, held.z + 3);
}

TEST_F(Waypoints, EveryFollowerHeedsOnlyTheStoppingPointThatStartedLast) {
  auto* first = follower(chain("A", {{0, 0, 0}, {0, 0, 400}}), 10, 4);
  auto* second = follower(chain("B", {{10, 0, 0}, {10, 0, 400}}), 10, 4);
  StoppingPointHandler* a = stopper(first, {});
  // The frame between the two creations fixes the order of starting: `a` starts first, then `b`
  // takes over as the shared instance.
  frames(1);
  StoppingPointHandler* b = stopper(second, {});
  frames(1);
  ASSERT_EQ(StoppingPointHandler::Instance(), b);
  engine::Collider& car = player();

  a->onTriggerStay(car);  // halts its own follower, but its flag is read by nobody
  EXPECT_FALSE(first->enabled());
  EXPECT_TRUE(second->enabled());
  engine::Vec3 was = at(second);
  runFor(0.5);
  EXPECT_GT(at(second).z, was.z + 3);

  b->onTriggerStay(car);
  a->onTriggerExit(car);
  // Two seconds outlast the 1.8 s release begun by the exit from `a`. No exit is reported to `b`,
  // so its flag stays up.
  runFor(2);
  EXPECT_TRUE(first->enabled()) << "released by its own stopping point";
  was = at(first);
  runFor(0.5);
  EXPECT_EQ(at(first), was) << "but it reads the flag of the last one, still held";
}

TEST_F(Waypoints, TheChainDrawingLinksEachWaypointToTheNextWithMarkersAtEach) {
  using Shape = engine::GizmoShape;
  const engine::Color mid{1, 0.5f, 0, 1};
  struct Case {
    std::vector<engine::Vec3> points;
    std::vector<Shape> drawn;
  };
  const engine::Vec3 a{0, 0, 0}, b{5, 0, 0}, c{5, 0, 5};
  // A chain of n points gives n markers and n - 1 lines, in path order. The first marker is a cyan
  // sphere, the last a green one, those between are cubes in the set colour; a lone point counts
  // as the first. A line takes the colour of the point it leaves, so with three points a-b is cyan
  // and b-c is `mid`.
  const Case cases[] = {
      {{}, {}},
      {{a}, {{Shape::Kind::Sphere, a, {}, 1, engine::Color::cyan()}}},
      {{a, b},
       {{Shape::Kind::Sphere, a, {}, 1, engine::Color::cyan()},
        {Shape::Kind::Line, a, b, 1, engine::Color::cyan()},
        {Shape::Kind::Sphere, b, {}, 1, engine::Color::green()}}},
      {{a, b, c},
       {{Shape::Kind::Sphere, a, {}, 1, engine::Color::cyan()},
        {Shape::Kind::Line, a, b, 1, engine::Color::cyan()},
        {Shape::Kind::Cube, b, {}, 1, mid},
        {Shape::Kind::Line, b, c, 1, mid},
        {Shape::Kind::Sphere, c, {}, 1, engine::Color::green()}}},
  };
  for (const Case& k : cases) {
    auto* shower = chain("Chain", k.points)->addComponent<game::GizmosWayPointShower>();
    shower->GizmosColor = mid;
    EXPECT_FALSE(shower->showGizmos) << "off unless a scene asks";
    std::vector<Shape> drawn;
    // Called directly while showGizmos is false, and the shapes still come: the method itself does
    // not consult that switch.
    shower->drawGizmos(drawn);
    EXPECT_EQ(drawn, k.drawn) << k.points.size() << " waypoints";
  }
}

TEST_F(Waypoints, AChainWithoutWaypointsOrAStartOutsideItDoesNotReachPastTheChain) {
  auto* empty = follower(chain("Empty", {}), 10, 4);
  auto* stray = follower(chain("Chain", {{0, 0, 0}, {0, 0, 40}}), 10, 4);
  // The chain has indexes 0 and 1, so 7 lies outside it. The follower falls back to waypoint 0 and
  // logs a warning with the bad value.
  stray->pointer = 7;
  frames(1);
  EXPECT_EQ(at(empty), engine::Vec3{}) << "nothing to follow: it stands";
  EXPECT_EQ(stray->pointer, 1) << "started on waypoint 0, so heading for 1";
  bool warned = false;
  for (const auto& e : engine().transcript().events())
    if (e.text("text").find("Follower: WayPointHandler.pointer 7") != std::string::npos) warned = true;
  EXPECT_TRUE(warned);
}
