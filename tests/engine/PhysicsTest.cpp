/*
 * Runs small physics scenes in fixed steps and checks the trigger and collision reports that
 * components receive, along with how bodies move and come to rest. A logging component on the
 * objects stores each report with the number of the step it came in, so tests can check order,
 * gaps and totals as well as presence. The fixture's helpers build boxes and steadily moving balls
 * that already carry this log, and its stepping helper advances the world one fixed step per
 * frame. Tests with unusual shapes or falling bodies assemble their objects by hand.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "support/EngineFixture.h"
#include "support/TestTypes.h"

using testing_support::EngineTest;

namespace {

long fixedSteps() {
  // The quotient of two floating-point times can fall just below a whole number, so it is rounded;
  // truncating could give the step before.
  return std::lround(engine::Engine::current().clock().fixedTime() / engine::Clock::kFixedStep);
}

// Writes every report it hears as "step kind other", step counted in fixed steps.
class ReportLog : public engine::Component {
  TREKMOOR_REFLECT(ReportLog)
 public:
  struct Entry {
    long step;
    std::string kind, other;
    // Stays 0 for trigger reports, as only a collision fills it in.
    float speed = 0;
  };
  // Kept in order of arrival, which lets tests take front() as the first report and back() as the
  // latest.
  std::vector<Entry> entries;
  long count(const std::string& kind) const {
    return std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.kind == kind; });
  }
  void onTriggerEnter(engine::Collider& c) override { add("enter", c.gameObject().name()); }
  void onTriggerStay(engine::Collider& c) override { add("stay", c.gameObject().name()); }
  void onTriggerExit(engine::Collider& c) override { add("exit", c.gameObject().name()); }
  void onCollisionEnter(const engine::Collision& c) override {
    // Collisions are logged under the other side's tag, while triggers are logged under its object
    // name. The speed goes into the entry just added, so add() has to come first.
    add("collide", c.tag());
    entries.back().speed = c.relativeSpeed();
  }

 private:
  void add(const std::string& kind, const std::string& other) { entries.push_back({fixedSteps(), kind, other}); }
};

}  // namespace

TREKMOOR_REGISTER(ReportLog, "ReportLog", t) {}

class Physics : public EngineTest {
 protected:
  // GoogleTest constructs the fixture before it calls SetUp, so the log type is registered by the
  // time the base class's SetUp runs.
  Physics() { testing_support::registerTestTypes<ReportLog>(); }
  void SetUp() override {
    EngineTest::SetUp();
    start("Empty");
  }
  // The size is the full edge length centred on the position: an edge of 2 reaches 1 m each way.
  // The object gets no rigid body, so it stays where it is put.
  engine::GameObject& box(const std::string& name, engine::Vec3 at, engine::Vec3 size, bool trigger) {
    engine::GameObject* o = scene().createObject(name);
    o->transform().setPosition(at);
    auto* c = o->addComponent<engine::BoxCollider>();
    c->setSize(size);
    c->setTrigger(trigger);
    o->addComponent<ReportLog>();
    return *o;
  }
  // A gravity-free ball moving at a steady velocity.
  engine::GameObject& ball(const std::string& name, engine::Vec3 at, engine::Vec3 velocity) {
    engine::GameObject* o = scene().createObject(name);
    o->transform().setPosition(at);
    o->addComponent<engine::SphereCollider>()->setRadius(0.5f);
    auto* rb = o->addComponent<engine::RigidBody>();
    // Without gravity or anything solid in its way the ball keeps its velocity, so its position
    // after n steps can be worked out by hand.
    rb->setUseGravity(false);
    rb->setVelocity(velocity);
    o->addComponent<ReportLog>();
    return *o;
  }
  ReportLog& log(engine::GameObject& o) { return *o.getComponent<ReportLog>(); }
  void steps(int n) {
    // Each frame is handed exactly one fixed step of time, so at time scale 1 the number of frames
    // equals the number of steps, with 50 to the second.
    for (int i = 0; i < n; ++i) engine().frame(engine::Time::fixedDeltaTime());
  }
};

TEST_F(Physics, ABodyPassingThroughATriggerGivesOneEnterAStayEveryStepInsideAndOneExit) {
  auto& gate = box("Gate", {0, 0, 0}, {2, 2, 2}, true);
  auto& ball1 = ball("Ball", {-5, 0, 0}, {5, 0, 0});  // 0.1 m a step
  // 150 steps carry the ball 15 m, from x = -5 to 10, well clear of the far side.
  steps(150);
  for (ReportLog* side : {&log(gate), &log(ball1)}) {
    const auto& e = side->entries;
    ASSERT_EQ(side->count("enter"), 1);
    ASSERT_EQ(side->count("exit"), 1);
    EXPECT_EQ(e.front().kind, "enter");
    EXPECT_EQ(e.back().kind, "exit");
    // Inside from x = -1.5 to 1.5: about 30 steps, one stay on each step between enter and exit.
    EXPECT_NEAR(static_cast<double>(e.size()), 31, 2);
    // With one enter at the front and one exit at the back, consecutive step numbers prove that no
    // stay is missing or doubled.
    for (size_t i = 1; i < e.size(); ++i) EXPECT_EQ(e[i].step, e[i - 1].step + 1) << "report " << i;
  }
  EXPECT_EQ(log(gate).entries.front().other, "Ball");
  EXPECT_EQ(log(ball1).entries.front().other, "Gate");
}

TEST_F(Physics, DeactivatingOrDestroyingAnObjectInsideATriggerGivesNoExit) {
  // Both rounds share one scene and reuse the names, so each ends by destroying its objects and
  // running a step to let the deferred removal happen.
  for (bool destroy : {false, true}) {
    auto& gate = box("Gate", {0, 0, 0}, {4, 4, 4}, true);
    auto& ball1 = ball("Ball", {0, 0, 0}, {});
    steps(5);
    ASSERT_EQ(log(gate).count("enter"), 1);
    if (destroy) {
      scene().destroy(ball1);
      steps(1);  // the ball goes at the end of this frame, after its last stay
    } else {
      // Deactivation works at once, so unlike destruction it needs no step before the reports are
      // counted.
      ball1.setActive(false);
    }
    long before = static_cast<long>(log(gate).entries.size());
    steps(10);
    EXPECT_EQ(static_cast<long>(log(gate).entries.size()), before) << (destroy ? "destroyed" : "deactivated");
    EXPECT_EQ(log(gate).count("exit"), 0);
    if (!destroy) {
      EXPECT_EQ(log(ball1).count("exit"), 0);
      ball1.setActive(true);  // back inside: a fresh enter
      steps(2);
      // The gate's log still holds the enter from before the deactivation, hence a total of two.
      EXPECT_EQ(log(gate).count("enter"), 2);
      scene().destroy(ball1);
    }
    scene().destroy(gate);
    steps(1);
  }
}

// A vehicle set back on the road: placed quietly, it reports neither leaving
// the volume it was in nor entering the one it lands in, then stays as usual;
// moved the plain way, the same jump gives both reports.
TEST_F(Physics, ABodyPlacedQuietlyGivesNoEnterOrExitForTheMoveAndStaysAfterwards) {
  for (bool quietly : {true, false}) {
    auto& from = box("From", {0, 0, 0}, {4, 4, 4}, true);
    // The two volumes are 20 m apart and reach 2 m from their centres, so the ball can't touch
    // both.
    auto& to = box("To", {20, 0, 0}, {4, 4, 4}, true);
    auto& ball1 = ball("Ball", {0, 0, 0}, {});
    steps(3);
    ASSERT_EQ(log(from).count("enter"), 1);
    if (quietly)
      ball1.getComponent<engine::RigidBody>()->placeQuietly({20, 0, 0}, {});
    else
      ball1.transform().setPosition({20, 0, 0});
    steps(3);
    const char* how = quietly ? "quietly" : "plainly";
    EXPECT_EQ(log(from).count("exit"), quietly ? 0 : 1) << how;
    EXPECT_EQ(log(to).count("enter"), quietly ? 0 : 1) << how;
    // A plain move spends the first of the three steps on its enter, which leaves two stays; the
    // quiet move must give at least as many.
    EXPECT_GE(log(to).count("stay"), 2) << how;
    for (engine::GameObject* o : {&from, &to, &ball1}) scene().destroy(*o);
    steps(1);
  }
}

TEST_F(Physics, EveryColliderOfAnObjectReportsOnItsOwn) {
  engine::GameObject& twin = box("Twin", {0, 0, 0}, {2, 2, 2}, true);
  auto* second = twin.addComponent<engine::BoxCollider>();
  second->setSize({2, 2, 2});
  // The second box covers z from 3 to 5 and the first -1 to 1. With its 0.5 m radius the ball
  // leaves the first at 1.5 and meets the second at 2.5, so the two visits don't overlap.
  second->setCenter({0, 0, 4});
  second->setTrigger(true);
  auto& runner = ball("Runner", {0, 0, -5}, {0, 0, 5});
  steps(120);
  EXPECT_EQ(log(runner).count("enter"), 2);
  EXPECT_EQ(log(runner).count("exit"), 2);
  // Both colliders sit on one object, so their reports end up in the same log.
  EXPECT_EQ(log(twin).count("enter"), 2);
}

TEST_F(Physics, AColliderOnABodysChildReportsToTheChildAndToTheBody) {
  auto& gate = box("Gate", {0, 0, 0}, {2, 2, 2}, true);
  auto& cart = ball("Cart", {-3.5f, 0, 0}, {5, 0, 0});
  engine::GameObject* nose = scene().createObject("Nose", &cart.transform());
  nose->transform().setLocalPosition({2, 0, 0});
  nose->addComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  nose->addComponent<ReportLog>();
  // In six steps the cart moves 0.6 m. The nose's front goes from x = -1.25 to -0.65 and crosses
  // the gate's face at -1, while the cart's own ball only gets to -2.4. Any enter the cart hears
  // must therefore come from the nose.
  steps(6);
  ASSERT_EQ(log(*nose).count("enter"), 1);
  EXPECT_EQ(log(cart).count("enter"), 1);  // the nose's report, heard by the body
  EXPECT_EQ(log(gate).entries.front().other, "Nose");
}

TEST_F(Physics, MakingABodyKinematicFreezesItWhereItIsUntilReleased) {
  engine::GameObject* o = scene().createObject("Crate");
  o->transform().setPosition({0, 50, 0});
  o->addComponent<engine::BoxCollider>();
  auto* rb = o->addComponent<engine::RigidBody>();
  steps(50);
  EXPECT_LT(rb->velocity().y, -9);  // a second of falling
  rb->setKinematic(true);
  engine::Vec3 frozen = o->transform().position();
  // Going kinematic clears the velocity, so the fall doesn't resume at its old speed on release.
  EXPECT_EQ(rb->velocity(), engine::Vec3{});
  steps(100);
  EXPECT_EQ(o->transform().position(), frozen);
  EXPECT_EQ(rb->velocity(), engine::Vec3{});
  rb->setKinematic(false);
  steps(25);
  // Half a second from rest covers 0.5 * 9.8 * 0.25, about 1.2 m, just over the metre asked for.
  EXPECT_LT(o->transform().position().y, frozen.y - 1);  // falling again, from rest
  EXPECT_NEAR(rb->velocity().y, -9.8 * 0.5, 0.3);
}

TEST_F(Physics, AtATenThousandthTimeScaleTheWorldBarelyMoves) {
  engine::GameObject* o = scene().createObject("Crate");
  o->transform().setPosition({0, 50, 0});
  o->addComponent<engine::BoxCollider>();
  o->addComponent<engine::RigidBody>()->setVelocity({10, 0, 0});
  engine::Time::setTimeScale(0.0001f);
  // Thirty seconds times 0.0001 is 0.003 s, short of one 0.02 s step. A single step at 10 m/s
  // would move the crate 0.2 m and break the 1 cm bound.
  runFor(30);
  engine::Vec3 p = o->transform().position();
  EXPECT_LT(engine::distance(p, {0, 50, 0}), 0.01f);
  engine::Time::setTimeScale(1);
  runFor(1);
  EXPECT_GT(engine::distance(o->transform().position(), p), 5);
}

TEST_F(Physics, ACollisionReportsTheOtherBodysTagToBothSides) {
  auto& ground = box("Ground", {0, 0, 0}, {20, 1, 20}, false);
  ground.setTag("earth");
  engine::GameObject* o = scene().createObject("Cargo");
  o->setTag("box");
  o->transform().setPosition({0, 5.5f, 0});
  o->addComponent<engine::BoxCollider>();
  o->addComponent<engine::RigidBody>()->setMass(20);
  o->addComponent<ReportLog>();
  // The fall takes a little under a second, about 48 of these steps; the rest show that lasting
  // contact doesn't count as a new collision.
  steps(150);  // falls 4.5 m, lands, settles
  ASSERT_EQ(log(*o).count("collide"), 1);
  EXPECT_EQ(log(*o).entries[0].other, "earth");
  // Falling 4.5 m from rest gives sqrt(88.2), about 9.4 m/s. The tolerance allows for the impact
  // landing between steps.
  EXPECT_NEAR(log(*o).entries[0].speed, std::sqrt(2 * 9.8 * 4.5), 0.6);  // speed at impact
  ASSERT_EQ(log(ground).count("collide"), 1);
  EXPECT_EQ(log(ground).entries[0].other, "box");
  EXPECT_NEAR(o->transform().position().y, 1.0f, 0.05f);  // resting on the ground's top at y = 0.5
}

TEST_F(Physics, ABallDroppedOnTerrainComesToRestOnTheGround) {
  engine::GameObject* land = scene().createObject("Land");
  // Terrain starts at its corner, so this offset centres the 100 m square on the origin, under the
  // ball.
  land->transform().setPosition({-50, 0, -50});
  auto* t = land->addComponent<engine::Terrain>();
  t->size = {100, 100};
  t->cellSize = 1;
  t->waves = {{1.5f, 0.1f, 0.05f}};
  land->addComponent<engine::TerrainCollider>();
  engine::GameObject* o = scene().createObject("Ball");
  o->transform().setPosition({3, 10, 2});
  o->addComponent<engine::SphereCollider>()->setRadius(0.5f);
  auto* rb = o->addComponent<engine::RigidBody>();
  // Drag takes energy out of the rolling, so the ball can settle within the steps that follow.
  rb->setDrag(0.5f, 0.5f);
  steps(60);
  engine::Vec3 p = o->transform().position();
  EXPECT_GT(p.y, t->heightAt(p.x, p.z));  // never through the ground
  steps(600);
  p = o->transform().position();
  // Resting in a hollow, it touches the ground within a few centimetres.
  EXPECT_NEAR(p.y - 0.5f, t->heightAt(p.x, p.z), 0.15f);
}

TEST_F(Physics, ABodyMadeKinematicInsideATriggerKeepsReportingStays) {
  // As a vehicle frozen in a drop zone at its first stay: the zone goes on counting.
  auto& zone = box("Zone", {0, 0, 0}, {6, 6, 6}, true);
  // The zone's face is at x = -3 and the ball's front starts right there, so the enter comes at
  // the very beginning of the run.
  auto& ball1 = ball("Ball", {-3.5f, 0, 0}, {5, 0, 0});
  struct Freezer : engine::Component {
    void onTriggerStay(engine::Collider&) override { getComponent<engine::RigidBody>()->setKinematic(true); }
  };
  ball1.addComponent<Freezer>();
  steps(200);
  const auto& e = log(zone).entries;
  ASSERT_EQ(log(zone).count("enter"), 1);
  EXPECT_EQ(log(zone).count("exit"), 0);
  // A stay on every step from the one after the enter to the last.
  EXPECT_GT(log(zone).count("stay"), 190);
  // The last report's step equals the enter's step plus the number of stays, so they came one per
  // step without a gap.
  EXPECT_EQ(e.back().step, e.front().step + log(zone).count("stay"));
  EXPECT_EQ(e.back().step, fixedSteps());
  EXPECT_LT(ball1.transform().position().x, -1.5f);  // held near where it came in
}

TEST_F(Physics, CapsulesAndMeshesAreSolidAndABadMeshIsReportedAndLeftOut) {
  // A floor of two triangles, a second one whose triangle names a missing vertex.
  auto floor = [&](const std::string& name, float x, std::vector<int32_t> triangles) {
    engine::GameObject* o = scene().createObject(name);
    o->transform().setPosition({x, 0, 0});
    // The four corners are numbered 0 to 3, and each three entries of the list make one triangle.
    o->addComponent<engine::MeshCollider>()->setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                                     std::move(triangles));
  };
  floor("Floor", 0, {0, 2, 1, 0, 3, 2});
  // Only the second triangle is bad, at index 7, but the mesh is left out as a whole: the first
  // triangle doesn't hold the capsule up either.
  floor("Broken", 20, {0, 2, 1, 0, 3, 7});
  auto drop = [&](const std::string& name, float x) {
    engine::GameObject* o = scene().createObject(name);
    o->transform().setPosition({x, 3, 0});
    o->addComponent<engine::CapsuleCollider>()->setDimensions(0.5f, 2, engine::CapsuleCollider::Axis::Y);
    o->addComponent<engine::RigidBody>()->setDrag(0.5f, 0.5f);
    return o;
  };
  engine::GameObject* standing = drop("Standing", 0);
  engine::GameObject* falling = drop("Falling", 20);
  steps(150);
  EXPECT_NEAR(standing->transform().position().y, 1, 0.1f);  // upright on the floor, half its height up
  EXPECT_LT(falling->transform().position().y, -5);          // nothing under it
  bool warned = false;
  // The warning is looked for in the engine's transcript and has to name the object, the bad index
  // and its zero-based place in the list.
  for (const auto& e : engine().transcript().events())
    if (e.type == "warning" &&
        e.text("text").find("MeshCollider on Broken: triangle index 7 (entry 5) is outside the 4 vertices") !=
            std::string::npos)
      warned = true;
  EXPECT_TRUE(warned);
}
