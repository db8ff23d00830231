// Scenario commands and conditions of the driving package.
//
// Commands: drive THROTTLE STEER [BRAKE] | drive off, autopilot on|off,
//           record stays on|off, push PATH VX VY VZ, turn DEGREES [ROLL].
// Conditions: speed OP KMH, near PATH METRES, upright, inside.
// They act on the player's vehicle: the first active DriveVehicle tagged
// "Player", else the first active one.
#include <cmath>

#include "app/RunModules.h"
#include "app/Scenario.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/terrain/Terrain.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "platform/drive/Autopilot.h"
#include "platform/drive/DriveVehicle.h"
#include "platform/drive/PlayerInput.h"

namespace app {

namespace {

using Args = std::vector<Token>;

// Looked up on each use and not kept, because a scene load can replace the vehicle between two
// lines. Null means either no active scene or no vehicle in it; noVehicle words both cases.
platform::DriveVehicle* playerVehicle(ScenarioRun& run) {
  engine::Scene* scene = run.engine().activeScene();
  return scene ? platform::DriveVehicle::player(*scene) : nullptr;
}

std::string noVehicle(ScenarioRun& run) {
  engine::Scene* scene = run.engine().activeScene();
  return "no vehicle in scene " + (scene ? scene->name() : std::string("(none)"));
}

// Parses a number and checks it against an inclusive range, naming the argument in the message.
// out is written only on success.
bool parseAmount(const Token& t, float low, float high, const char* what, float& out, std::string& error) {
  Operand o;
  if (!parseOperand(t, o, error)) return false;
  // Written as a negated "inside the range" so that NaN, for which both comparisons are false, is
  // refused too.
  if (o.kind != Operand::Number || !(o.number >= low && o.number <= high)) {
    error = std::string(what) + " must be a number from " + engine::formatNumber(low) + " to " +
            engine::formatNumber(high) + ", found \"" + t.text + "\"";
    return false;
  }
  out = static_cast<float>(o.number);
  return true;
}

// Leaves out alone and sets no message when the word is neither on nor off; a quoted "on" is
// refused as well.
bool onOff(const Token& t, bool& out) {
  if (t.quoted || (t.text != "on" && t.text != "off")) return false;
  out = t.text == "on";
  return true;
}

// The player's input, held until the next "drive": it steers the player's
// vehicle whenever no autopilot drives it, in this scene and the next.
const ScenarioCommand kDrive{
    "drive", "THROTTLE STEER [BRAKE] | off", [](const Args& a, std::string& e) -> Action {
      // Clearing the scripted input is a different state from "drive 0 0", which keeps holding a
      // scripted input with zero throttle and steering.
      if (a.size() == 1 && a[0].text == "off" && !a[0].quoted) {
        return [](ScenarioRun& run) -> std::optional<std::string> {
          platform::PlayerInput::setScripted(std::nullopt);
          run.runFrames(1);
          return std::nullopt;
        };
      }
      if (a.size() < 2 || a.size() > 3) return {};
      // Without a third argument the brake keeps the default that DriveInput gives it.
      platform::DriveInput in;
      if (!parseAmount(a[0], -1, 1, "THROTTLE", in.throttle, e) || !parseAmount(a[1], -1, 1, "STEER", in.steer, e))
        return {};
      if (a.size() == 3 && !parseAmount(a[2], 0, 1, "BRAKE", in.brake, e)) return {};
      return [in](ScenarioRun& run) -> std::optional<std::string> {
        // The input is set before the frame runs, so that frame can already use it. "drive 1 -0.5"
        // holds full throttle and half steering towards the negative side, and nothing here resets
        // it when the frame ends.
        platform::PlayerInput::setScripted(in);
        run.runFrames(1);
        return std::nullopt;
      };
    }};

const ScenarioCommand kAutopilot{"autopilot", "on|off", [](const Args& a, std::string&) -> Action {
                                   bool on = false;
                                   if (a.size() != 1 || !onOff(a[0], on)) return {};
                                   return [on](ScenarioRun& run) {
                                     return runOneFrame(run, [&run, on]() -> std::optional<std::string> {
                                       platform::DriveVehicle* v = playerVehicle(run);
                                       if (!v) return "expected a vehicle to drive, found " + noVehicle(run);
                                       auto* pilot = v->getComponent<platform::Autopilot>();
                                       // Switching off a pilot that was never added counts as done
                                       // and adds no component. Switching on adds one the first
                                       // time and reuses it afterwards, so repeated lines do not
                                       // pile up pilots.
                                       if (!pilot && !on) return std::nullopt;
                                       if (!pilot) pilot = v->gameObject().addComponent<platform::Autopilot>();
                                       pilot->setEnabled(on);
                                       return std::nullopt;
                                     });
                                   };
                                 }};

const ScenarioCommand kRecord{"record", "stays on|off",
                              [](const Args& a, std::string&) -> Action {
                                bool on = false;
                                if (a.size() != 2 || a[0].text != "stays" || !onOff(a[1], on)) return {};
                                return [on](ScenarioRun&) -> std::optional<std::string> {
                                  // A process-wide flag, not tied to one vehicle, so it can be set
                                  // before any scene is loaded. No frame runs, and the flag holds
                                  // until another line or the start of the next run changes it.
                                  platform::DriveVehicle::setRecordStays(on);
                                  return std::nullopt;
                                };
                              },
                              true};

// A knock, as a bump or a collision would give: the body on PATH moves off at
// this velocity (metres a second, world axes) and physics takes it from there.
const ScenarioCommand kPush{"push", "PATH VX VY VZ", [](const Args& a, std::string& e) -> Action {
  if (a.size() != 4) return {};
  engine::Vec3 v;
  // Lets one loop fill the three components. The path is argument 0, so axis i reads argument i +
  // 1: in "push Crate 0 5 0" the 5 is at index 2 and goes to y.
  float* axes[] = {&v.x, &v.y, &v.z};
  for (size_t i = 0; i < 3; ++i)
    if (!parseAmount(a[i + 1], -1000, 1000, "a velocity", *axes[i], e)) return {};
  std::string path = a[0].text;
  return [path, v](ScenarioRun& run) {
    return runOneFrame(run, [&run, path, v]() -> std::optional<std::string> {
      std::string error;
      engine::GameObject* o = run.resolvePath(path, error);
      if (!o) return "expected a body at " + path + ", found " + error;
      auto* body = o->getComponent<engine::RigidBody>();
      if (!body) return "expected a body at " + path + ", found an object without one";
      // This sets the velocity and does not add to it: a body moving at 3 along x and pushed with
      // 0 5 0 loses its sideways motion.
      body->setVelocity(v);
      return std::nullopt;
    });
  };
}};

// Faces the player's vehicle to a heading (degrees from +z towards +x) where
// it stands, still, as a setting-up step of a test; ROLL turns it about its
// length as well (180: on its roof), let go from high enough to fall clear.
const ScenarioCommand kTurn{
    "turn", "DEGREES [ROLL] (the player's vehicle, where it stands)", [](const Args& a, std::string& e) -> Action {
      float degrees = 0, roll = 0;
      // The argument count is tested before a[0] is read, so an empty line is refused without
      // touching it.
      if (a.empty() || a.size() > 2 || !parseAmount(a[0], -360, 360, "DEGREES", degrees, e)) return {};
      if (a.size() == 2 && !parseAmount(a[1], -360, 360, "ROLL", roll, e)) return {};
      return [degrees, roll](ScenarioRun& run) {
        return runOneFrame(run, [&run, degrees, roll]() -> std::optional<std::string> {
          platform::DriveVehicle* v = playerVehicle(run);
          if (!v) return "expected a vehicle to turn, found " + noVehicle(run);
          auto* body = v->getComponent<engine::RigidBody>();
          if (!body) return "expected a vehicle with a body, found none";
          // The test is for exactly 0, so a small roll of 5, or a full 360, also gets the 2.5 m
          // lift.
          float lift = roll == 0 ? 0.3f : 2.5f;  // metres: clear of the ground whichever side is down
          // Only the height is added to; x and z stay as they are. The rotation is built from the
          // two angles alone, so any earlier pitch or roll is dropped and repeated turns do not
          // add up.
          body->placeQuietly(v->transform().position() + engine::Vec3{0, lift, 0},
                             engine::Quat::euler(0, degrees, roll));
          return std::nullopt;
        });
      };
    }};

const ScenarioCondition kSpeed{
    "speed", "OP KMH (the player's vehicle)", [](const Args& a, std::string& e) -> Condition {
      std::string op;
      Operand want;
      if (a.size() != 2 || !parseOp(a[0].text, op, e) || !parseOperand(a[1], want, e)) return {};
      if (want.kind != Operand::Number) {
        e = "the speed is a number of km/h";
        return {};
      }
      return [op, want](ScenarioRun& run) {
        platform::DriveVehicle* v = playerVehicle(run);
        if (!v) return Check{false, noVehicle(run)};
        float kmh = v->speedKmh();
        // The comparison uses the exact speed and only the message is rounded to two decimals. At
        // 49.996 km/h ">= 50" is unmet although the message says 50.
        return Check{compareNumbers(kmh, op, want.number), engine::formatNumber(std::round(kmh * 100) / 100) + " km/h"};
      };
    }};

const ScenarioCondition kNear{"near", "PATH METRES (from the player's vehicle)",
                              [](const Args& a, std::string& e) -> Condition {
                                float metres = 0;
                                if (a.size() != 2 || !parseAmount(a[1], 0, 1e6f, "METRES", metres, e)) return {};
                                std::string path = a[0].text;
                                return [path, metres](ScenarioRun& run) {
                                  platform::DriveVehicle* v = playerVehicle(run);
                                  if (!v) return Check{false, noVehicle(run)};
                                  std::string error;
                                  engine::GameObject* o = run.resolvePath(path, error);
                                  if (!o) return Check{false, error};
                                  // Measured between the two objects' origins in all three axes,
                                  // not between their surfaces, so a large object can be touching
                                  // and still count as metres away. Height difference counts too.
                                  float d = engine::distance(v->transform().position(), o->transform().position());
                                  // The limit itself is included. The message is rounded to a
                                  // tenth, so 10.04 m reads as 10 yet does not meet a limit of 10.
                                  return Check{d <= metres, engine::formatNumber(std::round(d * 10) / 10) + " m away"};
                                };
                              }};

// Standing on its wheels: the vehicle's up within about 25 degrees of the world's.
const ScenarioCondition kUpright{"upright", "(the player's vehicle stands on its wheels)",
                                 [](const Args& a, std::string&) -> Condition {
                                   if (!a.empty()) return {};
                                   return [](ScenarioRun& run) {
                                     platform::DriveVehicle* v = playerVehicle(run);
                                     if (!v) return Check{false, noVehicle(run)};
                                     // The height of the rotated up vector is the cosine of the
                                     // tilt: 1 when level, 0 on its side, -1 on its roof. A tilt
                                     // of 20 degrees gives 0.94 and passes; 30 gives 0.87 and
                                     // fails. Wheel contact is not tested, so a level vehicle in
                                     // the air passes too.
                                     float up = (v->transform().rotation() * engine::Vec3::up()).y;
                                     return Check{up > 0.9f, "its up " + engine::formatNumber(std::round(up * 100) / 100) +
                                                                 " of the world's"};
                                   };
                                 }};

// Over the ground of an active course and not under it.
const ScenarioCondition kInside{"inside", "(the player's vehicle is over a course's ground, not under it)",
                                [](const Args& a, std::string&) -> Condition {
                                  if (!a.empty()) return {};
                                  return [](ScenarioRun& run) {
                                    platform::DriveVehicle* v = playerVehicle(run);
                                    if (!v) return Check{false, noVehicle(run)};
                                    engine::Vec3 p = v->transform().position();
                                    std::string at = "at " + engine::formatNumber(std::round(p.x)) + ", " +
                                                     engine::formatNumber(std::round(p.y)) + ", " +
                                                     engine::formatNumber(std::round(p.z));
                                    for (engine::Terrain* t : v->scene().findObjectsOfType<engine::Terrain>()) {
                                      engine::Vec3 c = t->corner();
                                      // The corner is the low end in x and z, and size.y is the
                                      // extent along z, not a height. With corner x -100 and
                                      // size.x 200, the ground spans x from -100 to 100, edges
                                      // included.
                                      bool over = p.x >= c.x && p.z >= c.z && p.x <= c.x + t->size.x && p.z <= c.z + t->size.y;
                                      // The height is asked for only once the point is known to be
                                      // over this terrain. One metre of slack is allowed: over
                                      // ground at 12, a height of 11.5 passes and 10.9 fails.
                                      // There is no upper limit, and one matching terrain is
                                      // enough.
                                      if (over && p.y > t->heightAt(p.x, p.z) - 1) return Check{true, at};
                                    }
                                    return Check{false, at + ", off every course's ground"};
                                  };
                                }};

// Process-wide driving state starts clean with each run.
const RunModule kDriveModule{"drive",
                             [](RunContext&, std::string&) {
                               // Both values are static and would otherwise carry over from an
                               // earlier run in the same process. The second function below clears
                               // only the scripted input; the record flag is reset here, at the
                               // next start.
                               platform::PlayerInput::setScripted(std::nullopt);
                               platform::DriveVehicle::setRecordStays(false);
                               return true;
                             },
                             [](RunContext&) { platform::PlayerInput::setScripted(std::nullopt); }};

}  // namespace

void registerDriveScenario() {
  // The module is registered along with the commands, so the state that drive and record change is
  // reset wherever those commands are available.
  engine::Registry<RunModule>::global().add(kDriveModule);
  auto& commands = engine::Registry<ScenarioCommand>::global();
  for (const ScenarioCommand* c : {&kDrive, &kAutopilot, &kRecord, &kPush, &kTurn}) commands.add(*c);
  auto& conditions = engine::Registry<ScenarioCondition>::global();
  for (const ScenarioCondition* c : {&kSpeed, &kNear, &kUpright, &kInside}) conditions.add(*c);
}

}  // namespace app
