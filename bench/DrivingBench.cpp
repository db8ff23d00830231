// The reference driving workload, run twice: by Bullet alone (the floor) and
// as engine content through the headless frame loop; and a level of the test
// course driven by the autopilot. See README.md for what each figure means.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "Bench.h"
#include "Workload.h"
#include "WorkloadDriver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "platform/drive/Autopilot.h"
#include "platform/drive/DriveVehicle.h"

namespace {

using namespace bench::workload;

// ---- Bullet alone ----

// Wheel rays see solid ground only, never the ghosts or the chassis.
struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
  SolidRay(const btVector3& a, const btVector3& b, const btCollisionObject* self)
      : ClosestRayResultCallback(a, b), self(self) {}
  // A hit needs three things: not the vehicle's own chassis, a contact response (the triggers have
  // theirs switched off), and the base class's group and mask test. Without the first two, a wheel
  // could rest on its own body or on a trigger's box.
  bool needsCollision(btBroadphaseProxy* p) const override {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return o != self && o->hasContactResponse() && ClosestRayResultCallback::needsCollision(p);
  }
  const btCollisionObject* self;
};

// The bridge by which btRaycastVehicle finds the ground under each wheel. Both pointers must be
// set before the first step, as castRay uses them unchecked.
struct Raycaster : btVehicleRaycaster {
  btCollisionWorld* world = nullptr;
  const btCollisionObject* self = nullptr;
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& r) override {
    SolidRay ray(from, to, self);
    world->rayTest(from, to, ray);
    // Null tells the vehicle that this wheel is in the air.
    if (!ray.hasHit()) return nullptr;
    r.m_hitPointInWorld = ray.m_hitPointWorld;
    r.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    // The fraction runs from 0 at `from` to 1 at `to`; the vehicle works out the suspension length
    // from it.
    r.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }
};

// Builds the whole world on the stack, drives the chassis from trigger to trigger for kSteps steps
// and returns the microseconds of each one. The number of trigger entries comes back through
// `enters`, which is reset here.
std::vector<double> bulletAlone(int& enters) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity({0, -9.8f, 0});
  world.setForceUpdateAllAabbs(false);  // as the engine's world: fixed objects keep their bounds

  // Row by row with x running fastest: sample (i, j) sits at j * kSamples + i. The shape keeps a
  // pointer to this data, so the vector must outlive it and not be resized.
  std::vector<float> heights(kSamples * kSamples);
  for (int j = 0; j < kSamples; ++j)
    for (int i = 0; i < kSamples; ++i)
      heights[static_cast<size_t>(j * kSamples + i)] = height(static_cast<float>(i), static_cast<float>(j));
  auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
  btHeightfieldTerrainShape field(kSamples, kSamples, heights.data(), *lo, *hi, 1, false);
  field.setMargin(0.04f);
  btCollisionObject ground;
  ground.setCollisionShape(&field);
  // Bullet centres a height field on its own origin, in height as well, so the object is moved
  // back by half its extent. With heights from 2 to 6 the shape spans -2 to 2 and is raised by 4;
  // sample (0, 0) then lands at x = 0, z = 0.
  ground.setWorldTransform(
      btTransform(btQuaternion::getIdentity(), {(kSamples - 1) / 2.0f, (*lo + *hi) / 2, (kSamples - 1) / 2.0f}));
  // Fixed objects are masked off from each other, so the ground and the triggers never form pairs;
  // the chassis still meets both.
  const int fixedGroup = btBroadphaseProxy::StaticFilter,
            fixedMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  world.addCollisionObject(&ground, fixedGroup, fixedMask);
  ground.setActivationState(ISLAND_SLEEPING);  // fixed objects asleep, as Bullet keeps fixed bodies

  btBoxShape box({1.0f, 0.5f, 2.1f});
  btCompoundShape chassisShape(false);
  // Box sizes are half extents, so the box is 1 high and, raised by 1, spans 0.5 to 1.5 above the
  // body's origin. The origin is the centre of mass, which therefore lies below the box and
  // steadies the car.
  chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), {0, 1, 0}), &box);
  btVector3 inertia;
  chassisShape.calculateLocalInertia(kMass, inertia);
  btRigidBody chassis(btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, &chassisShape, inertia));
  engine::Vec3 s = start();
  chassis.setWorldTransform(btTransform(btQuaternion::getIdentity(), {s.x, s.y, s.z}));
  // A sleeping chassis would no longer be simulated, and its steps would cost too little.
  chassis.forceActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);

  btBoxShape triggerShape({3, 2, 3});
  std::vector<std::unique_ptr<btGhostObject>> triggers;
  for (int k = 0; k < kTriggers; ++k) {
    auto g = std::make_unique<btGhostObject>();
    g->setCollisionShape(&triggerShape);
    // Contacts are still found, which the entry count below relies on, but they push nothing.
    g->setCollisionFlags(g->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    engine::Vec3 c = triggerCentre(k);
    // Placed before it joins the world, because its bounds are computed on joining and a sleeping
    // object's are not refreshed afterwards.
    g->setWorldTransform(btTransform(btQuaternion::getIdentity(), {c.x, c.y, c.z}));
    world.addCollisionObject(g.get(), fixedGroup, fixedMask);
    g->setActivationState(ISLAND_SLEEPING);
    triggers.push_back(std::move(g));
  }

  Raycaster raycaster;
  raycaster.world = &world;
  raycaster.self = &chassis;
  // addWheel copies these values into each wheel, so they are set before the wheels are added.
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = 20;
  tuning.m_suspensionCompression = 4.4f;
  tuning.m_suspensionDamping = 2.3f;
  tuning.m_maxSuspensionTravelCm = 500;
  tuning.m_frictionSlip = 1.5f;
  tuning.m_maxSuspensionForce = 6000;
  btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
  // Right, up and forward are the x, y and z axes.
  vehicle.setCoordinateSystem(0, 1, 2);
  for (int w = 0; w < 4; ++w) {
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear; odd ones sit at positive x. Wheel 3,
    // for example, is at x = 0.9, z = -1.5. The steering and engine calls below depend on this
    // numbering.
    bool front = w < 2;
    btWheelInfo& info = vehicle.addWheel({w % 2 ? 0.9f : -0.9f, 0.6f, front ? 1.5f : -1.5f}, {0, -1, 0}, {-1, 0, 0},
                                         0.3f, 0.4f, tuning, front);
    info.m_rollInfluence = 0.1f;
  }
  world.addAction(&vehicle);

  std::vector<double> us;
  us.reserve(kSteps);
  // `inside` holds the overlaps of the step before, `now` those of the current one; comparing them
  // finds the moment of entry.
  std::vector<char> inside(kTriggers, 0), now(kTriggers, 0);
  int target = 0;
  enters = 0;
  for (int step = 0; step < kSteps; ++step) {
    // The timed part covers steering and trigger detection as well as the physics step.
    us.push_back(bench::seconds([&] {
                   const btTransform& t = chassis.getWorldTransform();
                   // Column 2 of the basis is the chassis's own z axis in world space, its forward
                   // direction.
                   btVector3 p = t.getOrigin(), f = t.getBasis().getColumn(2);
                   float angle = steer({p.x(), p.y(), p.z()}, {f.x(), f.y(), f.z()}, triggerCentre(target));
                   vehicle.setSteeringValue(angle, 0);
                   vehicle.setSteeringValue(angle, 1);
                   vehicle.applyEngineForce(kWheelForce, 2);
                   vehicle.applyEngineForce(kWheelForce, 3);
                   // With 0 substeps allowed, Bullet advances by exactly the time given, in one
                   // step and without interpolation.
                   world.stepSimulation(kStep, 0);
                   std::fill(now.begin(), now.end(), 0);
                   for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
                     const btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(m);
                     // The chassis can be either body of a pair; pairs without it are skipped.
                     const btCollisionObject* other = mf->getBody0() == &chassis   ? mf->getBody1()
                                                      : mf->getBody1() == &chassis ? mf->getBody0()
                                                                                   : nullptr;
                     if (!other) continue;
                     // A manifold can exist without the shapes touching, so only a point with
                     // negative distance, a real penetration, counts. One such point is enough.
                     for (int c = 0; c < mf->getNumContacts(); ++c)
                       if (mf->getContactPoint(c).getDistance() < 0) {
                         for (int k = 0; k < kTriggers; ++k)
                           if (triggers[static_cast<size_t>(k)].get() == other) now[static_cast<size_t>(k)] = 1;
                         break;
                       }
                   }
                   for (int k = 0; k < kTriggers; ++k) {
                     auto i = static_cast<size_t>(k);
                     // Only the change from outside to inside counts: overlaps of 0, 1, 1, 0, 1
                     // over five steps make two entries. Driving through a trigger other than the
                     // target is counted too but leaves the target as it is; after the last
                     // trigger the target wraps to the first.
                     if (now[i] && !inside[i]) {
                       ++enters;
                       if (k == target) target = (target + 1) % kTriggers;
                     }
                     inside[i] = now[i];
                   }
                 }) *
                 1e6);
  }
  // The triggers, vehicle and chassis are declared after the world and so destroyed before it;
  // taking them out first leaves it no pointers to dead objects.
  for (auto& g : triggers) world.removeCollisionObject(g.get());
  world.removeAction(&vehicle);
  world.removeRigidBody(&chassis);
  world.removeCollisionObject(&ground);
  return us;
}

// ---- the engine ----

struct EngineRun {
  std::vector<double> frameUs;  // frames that ran exactly one fixed step
  double wallSeconds = 0;
  int enters = 0;
};

// Builds what the first step would, so loading stays out of the timing.
void finishLoading(engine::Scene& scene) {
  for (auto* rb : scene.findObjectsOfType<engine::RigidBody>()) engine::PhysicsWorld::of(scene)->bulletBody(*rb);
}

// Runs the workload scene for kSteps fixed steps. Frames follow each other without waiting: fps
// only sets how much time each is told has passed.
EngineRun engineWorkload(int fps) {
  engine::Engine e({TREKMOOR_BENCH_CONTENT_DIR, "workload", 1});
  e.start(0);
  finishLoading(*e.activeScene());
  auto* driver = e.activeScene()->findObjectOfType<bench::WorkloadDriver>();
  EngineRun run;
  run.frameUs.reserve(kSteps);
  // Stops a hair short of the full time, so that rounding in the summed steps cannot cost an extra
  // frame.
  const double end = kSteps * static_cast<double>(kStep) - 1e-6;
  run.wallSeconds = bench::seconds([&] {
    while (e.clock().fixedTime() < end) {
      double before = e.clock().fixedTime();
      double us = bench::seconds([&] { e.frame(1.0 / fps); }) * 1e6;
      // The half-step margins accept one step and reject none or two, whatever the rounding. At 60
      // frames a second a frame is shorter than a step, so some frames run none and are left out.
      if (e.clock().fixedTime() - before > 0.5 * kStep && e.clock().fixedTime() - before < 1.5 * kStep)
        run.frameUs.push_back(us);
    }
  });
  run.enters = driver->enters();
  return run;
}

// Each timing is the best of a few runs: the machine's noise only ever adds.
constexpr int kRepeats = 3;

const bench::Group kDriving{
    "driving", [] {
      int bulletEnters = 0;
      // Larger than any real timing, so the first run replaces them.
      double floor = 1e9, step = 1e9, anchorWall = 1e9;
      std::vector<int> enters;
      for (int r = 0; r < kRepeats; ++r) {
        // The median evens out the steps within a run; the minimum then picks the quietest run.
        floor = std::min(floor, bench::median(bulletAlone(bulletEnters)));
        // At 50 frames a second every frame runs one fixed step: the frame is the step.
        EngineRun paced = engineWorkload(50);
        EngineRun anchor = engineWorkload(60);
        step = std::min(step, bench::median(paced.frameUs));
        anchorWall = std::min(anchorWall, anchor.wallSeconds);
        enters.push_back(paced.enters);
        enters.push_back(anchor.enters);
      }
      // Searches for two neighbouring counts that differ; none means all are equal. Both frame
      // rates are compared, since the fixed steps should not depend on them. A mismatch only
      // warns, and Bullet's own count is printed apart.
      if (std::adjacent_find(enters.begin(), enters.end(), std::not_equal_to<>()) != enters.end())
        std::fprintf(stderr, "driving: the engine runs counted different trigger enters\n");
      std::fprintf(stderr, "driving: Bullet alone counted %d enters\n", bulletEnters);
      // The real-time factor is simulated seconds over wall seconds: 20 s simulated in 0.1 s would
      // give 200.
      return std::vector<bench::Figure>{
          {"bullet_step_us", floor, "us"},
          {"physics_step_us", step, "us"},
          {"anchor_realtime_factor", kSteps * kStep / anchorWall, "x"},
          {"trigger_enters", static_cast<double>(enters.back()), "enters"},
      };
    }};

// ---- a level, driven ----

const bench::Group kHeadless{
    "headless", [] {
      engine::Engine e({TREKMOOR_CONTENT_DIR, "testcourse", 1});
      e.start("Course");
      // Done before the clock starts, so creating the bodies is not counted as driving.
      finishLoading(*e.activeScene());
      bool finished = false;
      // Added before the first timed frame; the loop below ends once this sets the flag.
      e.transcript().addListener([&](const engine::TranscriptEvent& ev) {
        if (ev.type == "log" && ev.text("text") == "finish reached") finished = true;
      });
      platform::DriveVehicle::player(*e.activeScene())->gameObject().addComponent<platform::Autopilot>();
      // The course takes about a minute of game time.
      double wall = bench::seconds([&] {
        while (!finished && e.clock().gameTime() < 300) e.frame(1.0 / 60);
      });
      // Running into the 300 s limit only warns: the factor is still valid, as it uses the game
      // time actually played.
      if (!finished) std::fprintf(stderr, "headless: the autopilot did not reach the finish\n");
      return std::vector<bench::Figure>{{"headless_realtime_factor", e.clock().gameTime() / wall, "x"}};
    }};

}  // namespace

// Must run before main walks the registry, or neither group can be found by a filter.
void bench::registerDrivingBench() {
  engine::Registry<bench::Group>::global().add(kDriving);
  engine::Registry<bench::Group>::global().add(kHeadless);
}
