/*
 * Drives the garage vehicles through the real engine and its physics, and checks speed, gears,
 * grip, steering, braking and sound against plausible ranges. A test opens a scene, activates one
 * vehicle by name, sets a command and then advances the engine by fixed steps of 0.02 s, so 50
 * steps are one second. A command stays in force until the next one replaces it. Opening a scene
 * replaces the whole engine, so vehicle references from the scene before must not be used
 * afterwards. Numbers measured in different scenes are kept as plain floats and compared at the
 * end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "platform/drive/DriveSettings.h"
#include "platform/drive/DriveVehicle.h"
#include "platform/drive/GroundSurface.h"

namespace {

const char* const kVehicles[] = {"Jeep", "Pickup", "Buggy", "Rover", "Truck"};

// The proving grounds of the test-course pack: flat ground and rough ground,
// each holding every garage vehicle, inactive.
class Driving : public ::testing::Test {
 protected:
  // emplace destroys the engine of an earlier call before it builds the new one, which lets one
  // test run many vehicles, each from a fresh start.
  void open(const std::string& scene) {
    engine_.emplace(engine::Engine::Options{TREKMOOR_CONTENT_DIR, "testcourse", 1});
    engine_->start(scene);
  }
  void TearDown() override { engine_.reset(); }

  // The vehicles lie inactive in the scene, so only those activated here take part. A misspelt
  // name throws and fails the test instead of going on with a null object.
  platform::DriveVehicle& activate(const std::string& name) {
    engine::GameObject* o = engine_->activeScene()->find(name);
    if (!o) throw std::runtime_error("no " + name);
    o->setActive(true);
    return *o->getComponent<platform::DriveVehicle>();
  }
  // Each frame is exactly one fixed step long, so n counts physics steps and results don't depend
  // on the speed of the machine.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(engine::Time::fixedDeltaTime());
  }
  // Holds a speed with the throttle, steering as asked; one fixed step.
  static void cruise(platform::DriveVehicle& v, float kmh, float steer) {
    // The throttle follows the speed error and is full from 8 km/h away. With a target of 45, a
    // speed of 41 gives 0.5, 37 or less gives 1, and 49 gives -0.5, which slows the vehicle.
    float throttle = std::clamp((kmh - v.forwardSpeedKmh()) / 8, -1.0f, 1.0f);
    v.setCommand({throttle, steer, 0, false});
  }
  static engine::Vec3 at(platform::DriveVehicle& v) { return v.transform().position(); }

  std::optional<engine::Engine> engine_;
};

}  // namespace

// Every garage vehicle on flat ground: full throttle climbs through the
// gears to the vehicle's own top speed and holds it there; the vehicles differ.
TEST_F(Driving, EachVehicleClimbsThroughItsGearsToItsOwnTopSpeedAndHoldsIt) {
  struct Run {
    // Speeds are in km/h and to60 is in seconds. A to60 of -1 means that 60 km/h has not been
    // reached.
    float top, to60, best;
  };
  std::vector<Run> runs;
  for (const char* name : kVehicles) {
    open("Proving");
    auto& v = activate(name);
    steps(50);  // settles on its springs
    EXPECT_LT(v.speedKmh(), 0.2f) << name << " rests";
    // Set once for the whole run: the loop below only steps, and the throttle stays down.
    v.setCommand({1, 0, 0, false});
    Run r{v.topSpeed(), -1, 0};
    float reached = -1;
    int gear = 1, shifts = 0;
    for (int i = 1; i <= 3000; ++i) {  // 60 s
      steps(1);
      r.best = std::max(r.best, v.speedKmh());
      if (r.to60 < 0 && v.speedKmh() >= 60) r.to60 = static_cast<float>(i) * 0.02f;
      if (reached < 0 && v.speedKmh() >= 0.95f * v.topSpeed()) reached = static_cast<float>(i) * 0.02f;
      // The gear is compared with that of the step before, so a jump from first to third within
      // one step fails here even though it would count as one shift.
      EXPECT_LE(v.gear(), gear + 1) << name << " shifts one gear at a time";
      EXPECT_GE(v.gear(), gear) << name << " never shifts down at full throttle";
      if (v.gear() != gear) ++shifts;
      gear = v.gear();
      EXPECT_LE(v.rpm(), v.redlineRpm() + 1) << name;
    }
    EXPECT_GE(shifts, 3) << name;
    EXPECT_GT(reached, 4) << name;
    EXPECT_LT(reached, 50) << name << " reaches 95% of its top speed";
    EXPECT_LE(r.best, v.topSpeed() * 1.01f) << name << " keeps to its top speed";
    // The factor 3.6 turns the body's metres per second into km/h.
    EXPECT_NEAR(v.speedKmh(), engine::length(v.body()->velocity()) * 3.6f, 1e-3f);
    EXPECT_NEAR(v.forwardSpeedKmh(), v.speedKmh(), 0.5f) << name << " runs straight";
    EXPECT_GT(v.revs(), 0.8f) << name << " at the top of its top gear";
    runs.push_back(r);
  }
  // Each pair must differ clearly in at least one way. Two vehicles with top speeds of 150 and 152
  // still pass if they reach 60 in 8.0 s and 8.4 s.
  for (size_t i = 0; i < runs.size(); ++i)
    for (size_t j = i + 1; j < runs.size(); ++j)
      EXPECT_TRUE(std::fabs(runs[i].top - runs[j].top) >= 5 || std::fabs(runs[i].to60 - runs[j].to60) >= 0.3f)
          << kVehicles[i] << " and " << kVehicles[j] << " drive alike";
}

// The ground's surface: on mud every vehicle pulls away slower than on road
// and the buggy stops longer; the hauler's tyres lose less there than the
// buggy's, in pulling away and in stopping.
TEST_F(Driving, MudHoldsVehiclesBackAndTheHaulerLeastOfAll) {
  // Starts a fresh scene with the ground changed, then lets the vehicle settle for a second before
  // checking that it feels that surface. The returned reference is good until the next call, which
  // replaces the engine.
  auto onGround = [&](const char* name, const char* surface) -> platform::DriveVehicle& {
    open("Proving");
    engine::GameObject* ground = engine_->activeScene()->find("Ground");
    ground->addComponent<platform::GroundSurface>()->surface = surface;
    ground->setActive(false);  // read again when enabled
    ground->setActive(true);
    auto& v = activate(name);
    steps(50);
    EXPECT_STREQ(v.surfaceName(), surface) << name;
    return v;
  };
  auto speedAfter4s = [&](const char* name, const char* surface) {
    auto& v = onGround(name, surface);
    for (int i = 0; i < 200; ++i) {
      v.setCommand({1, 0, 0, false});
      steps(1);
    }
    return v.speedKmh();
  };
  auto stopFrom40 = [&](const char* name, const char* surface) {
    auto& v = onGround(name, surface);
    while (v.speedKmh() < 40) {
      v.setCommand({1, 0, 0, false});
      steps(1);
    }
    engine::Vec3 from = at(v);
    // Ends at 0.3 km/h, which counts as stopped, or after 500 steps (10 s), so a vehicle that
    // keeps sliding can't hang the test.
    for (int i = 0; i < 500 && v.speedKmh() > 0.3f; ++i) {
      v.setCommand({0, 0, 1, false});
      steps(1);
    }
    return engine::distance(at(v), from);
  };
  std::map<std::string, float> pull, stop;
  for (const char* name : {"Buggy", "Truck"}) {
    float roadSpeed = speedAfter4s(name, "road"), mudSpeed = speedAfter4s(name, "mud");
    EXPECT_LT(mudSpeed, roadSpeed * 0.95f) << name;
    // Ratios to the same vehicle's road result make a light and a heavy vehicle comparable. 45
    // km/h on mud against 60 on road gives 0.75, and a higher share means less is lost. For
    // stopping it is the other way round: 24 m against 20 m gives 1.2, and lower is better.
    pull[name] = mudSpeed / roadSpeed;
    stop[name] = stopFrom40(name, "mud") / stopFrom40(name, "road");
  }
  EXPECT_GT(stop["Buggy"], 1.1f) << "the buggy slides on mud";
  EXPECT_GT(pull["Truck"], pull["Buggy"]) << "the hauler is the sure-footed one in mud";
  EXPECT_LT(stop["Truck"], stop["Buggy"]);
}

// A mud pit and a ford slow every vehicle hard at speed, yet each, stopped
// in one, pulls away and crawls on: deep mud and water hold back with the
// speed, so even the rear-driven pickup on road tyres is never stuck.
TEST_F(Driving, EveryVehiclePullsAwayInAMudPitAndAFord) {
  for (const char* surface : {"mudpit", "ford"})
    for (const char* name : kVehicles) {
      auto speedAfter4s = [&](const char* ground) {
        open("Proving");
        engine::GameObject* g = engine_->activeScene()->find("Ground");
        g->addComponent<platform::GroundSurface>()->surface = ground;
        g->setActive(false);  // read again when enabled
        g->setActive(true);
        auto& v = activate(name);
        steps(50);
        EXPECT_STREQ(v.surfaceName(), ground) << name;
        engine::Vec3 from = at(v);
        for (int i = 0; i < 200; ++i) {
          v.setCommand({1, 0, 0, false});
          steps(1);
        }
        // Distance is checked besides speed, so wheels or readings that move while the vehicle
        // stays put don't pass.
        EXPECT_GT(engine::distance(at(v), from), 8) << name << " is stuck on " << ground;
        return v.speedKmh();
      };
      // Grass is the yardstick for the same vehicle. If it reaches 50 km/h there in 4 s, it must
      // reach more than 12 but less than 45 on the slow surface.
      float grass = speedAfter4s("grass"), there = speedAfter4s(surface);
      EXPECT_GT(there, 12) << name << " on " << surface;
      EXPECT_LT(there, grass * 0.9f) << name << " on " << surface;
    }
}

TEST_F(Driving, BrakingStopsTheVehicleShortAndHoldsIt) {
  for (const char* name : kVehicles) {
    open("Proving");
    auto& v = activate(name);
    while (v.speedKmh() < 60) {
      v.setCommand({1, 0, 0, false});
      steps(1);
    }
    engine::Vec3 from = at(v);
    v.setCommand({0, 0, 1, false});
    int n = 0;
    while (v.speedKmh() > 0.3f && n < 500) {
      steps(1);
      ++n;
    }
    // 60 km/h is 16.7 m/s: at 0.6 g it stops in about 24 m.
    EXPECT_LT(engine::distance(at(v), from), 30) << name;
    // Fewer than 200 steps. At 0.6 g, 16.7 m/s is gone in about 2.8 s, or some 142 steps.
    EXPECT_LT(n * 0.02f, 4) << name;
    engine::Vec3 stopped = at(v);
    // Three more seconds with the brake still applied, since no new command has been given.
    steps(150);
    EXPECT_LT(engine::distance(at(v), stopped), 0.05f) << name << " creeps";
  }
}

TEST_F(Driving, FullLockTurnsAPlausibleCircleThatWidensWithSpeed) {
  open("Proving");
  auto& v = activate("Jeep");
  auto radiusAt = [&](float kmh) {
    // Eight seconds to reach the speed and settle into the turn. Positions from the way in would
    // stretch the box and spoil the radius.
    for (int i = 0; i < 400; ++i) {
      cruise(v, kmh, 1);
      steps(1);
    }
    engine::Bounds box;
    for (int i = 0; i < 1200; ++i) {  // more than one lap at either speed
      cruise(v, kmh, 1);
      steps(1);
      box.encapsulate(at(v));
    }
    // A full circle fills a square box whose half sides equal its radius, so x and z must agree.
    // An unfinished lap or a drifting circle would make them differ.
    engine::Vec3 half = box.extents();
    EXPECT_NEAR(half.x, half.z, 0.3f) << "a round circle at " << kmh;
    return (half.x + half.z) / 2;
  };
  float slow = radiusAt(15);
  float fast = radiusAt(45);
  // 2.7 m between the axles at about 31 degrees of lock: about 4.5 m.
  EXPECT_GT(slow, 3.5f);
  EXPECT_LT(slow, 7);
  EXPECT_GT(fast, slow * 1.2f);  // the lock narrows with speed
  EXPECT_LT(fast, 20);
  EXPECT_GT(v.transform().up().y, 0.95f);  // and it stays on its wheels
}

TEST_F(Driving, OnRoughGroundNoVehicleTipsOverAtModerateSpeed) {
  for (const char* name : kVehicles) {
    open("Rough");
    auto& v = activate(name);
    steps(100);
    // The y part of the up vector is the cosine of the tilt: 1 is upright, 0.7 is about 45 degrees
    // and 0 is lying on its side.
    float lowest = 1;
    for (int i = 0; i < 1500; ++i) {  // 30 s weaving at 45 km/h
      // One full weave takes about 449 steps, or 9 s, so the run holds more than three, with at
      // most 0.6 of the lock to either side.
      cruise(v, 45, 0.6f * std::sin(static_cast<float>(i) * 0.014f));
      steps(1);
      lowest = std::min(lowest, v.transform().up().y);
    }
    EXPECT_GT(lowest, 0.7f) << name << " tipped past 45 degrees";
    EXPECT_GT(v.transform().up().y, 0.9f) << name;
    EXPECT_GT(engine::distance(at(v), {0, 0, 0}), 100) << name << " made headway";
  }
}

TEST_F(Driving, AskingAgainstTheMotionBrakesFirstThenReversesUpToTheReverseSpeed) {
  open("Proving");
  auto& v = activate("Pickup");
  while (v.speedKmh() < 40) {
    v.setCommand({1, 0, 0, false});
    steps(1);
  }
  v.setCommand({-1, 0, 0, false});
  float lowestForward = 100;
  for (int i = 0; i < 400; ++i) {
    steps(1);
    // Forward speed is signed and negative when rolling backwards, so the minimum is the fastest
    // reversing seen. The limit below allows 1% over 22 km/h.
    lowestForward = std::min(lowestForward, v.forwardSpeedKmh());
  }
  EXPECT_LT(v.forwardSpeedKmh(), -15);
  EXPECT_GT(lowestForward, -22 * 1.01f);  // its reverse speed
}

TEST_F(Driving, TheHandbrakeLocksTheRearWheelsAndSlowsTheVehicle) {
  open("Proving");
  auto& v = activate("Jeep");
  while (v.speedKmh() < 50) {
    v.setCommand({1, 0, 0, false});
    steps(1);
  }
  // Throttle and foot brake are both zero, leaving the handbrake as the only input for the 3 s
  // that follow.
  v.setCommand({0, 0, 0, true});
  steps(150);
  EXPECT_LT(v.speedKmh(), 12);
}

TEST_F(Driving, AKinematicVehicleStopsDeadAndIgnoresItsInput) {
  open("Proving");
  auto& v = activate("Buggy");
  while (v.speedKmh() < 50) {
    v.setCommand({1, 0, 0, false});
    steps(1);
  }
  // The last command was full throttle and is still in force, so any movement after this would
  // come from input that should be ignored.
  v.body()->setKinematic(true);
  engine::Vec3 frozen = at(v);
  steps(100);
  EXPECT_EQ(at(v), frozen);
  EXPECT_EQ(v.speedKmh(), 0);
}

TEST_F(Driving, EngineSoundsFollowTheRevsAndTheBrakeSoundKeepsToTheSettingsLimit) {
  open("Proving");
  auto& v = activate("Jeep");
  steps(30);
  engine::AudioSource* high = v.highRevSource();
  auto* idle = v.gameObject().transform().find("EngineIdle")->gameObject().getComponent<engine::AudioSource>();
  auto* brakes = v.gameObject().transform().find("Brakes")->gameObject().getComponent<engine::AudioSource>();
  ASSERT_TRUE(high && idle && brakes);
  EXPECT_TRUE(idle->isPlaying());
  EXPECT_EQ(idle->clip(), v.idleEngineClip());
  EXPECT_TRUE(high->isPlaying());
  // Taken while the vehicle idles, before any throttle, as the base for the comparison at higher
  // revs.
  float idlePitch = high->pitch(), idleVolume = high->volume();
  while (v.speedKmh() < 15) {
    v.setCommand({1, 0, 0, false});
    steps(1);
  }
  EXPECT_GT(high->pitch(), idlePitch);
  EXPECT_GT(high->volume(), idleVolume);
  EXPECT_GT(v.revs(), 0.4f);

  auto* settings = engine_->activeScene()->findObjectOfType<platform::DriveSettings>();
  settings->setMaxBrakeSoundVolume(0.3f);
  while (v.speedKmh() < 70) {
    v.setCommand({1, 0, 0, false});
    steps(1);
  }
  v.setCommand({0, 0, 1, false});
  steps(10);
  EXPECT_TRUE(brakes->isPlaying());
  EXPECT_LE(brakes->volume(), 0.3f);
  // The lower bound shows that hard braking comes close to the limit of 0.3. Without it, a barely
  // audible sound would pass too.
  EXPECT_GT(brakes->volume(), 0.2f);
  // The brake is still held, so the lowered limit alone must stop the source, and within two
  // steps.
  settings->setMaxBrakeSoundVolume(0);  // a level outcome silences it
  steps(2);
  EXPECT_FALSE(brakes->isPlaying());

  // Stopped from outside, the engine sounds stay stopped.
  high->stop();
  // The two sounds are stopped in different ways, one at its source and one by unloading its clip.
  // The 60 steps give the vehicle time to restart them, which it must not do.
  v.idleEngineClip()->unloadAudioData();
  steps(60);
  EXPECT_FALSE(high->isPlaying());
  EXPECT_FALSE(idle->isPlaying());
}
