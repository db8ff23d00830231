#include "platform/drive/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "platform/drive/DriveVehicle.h"
#include "platform/drive/RecoveryRequests.h"

TREKMOOR_REGISTER(platform::Autopilot, "Autopilot", t) {
  t.FIELD(vehicle);
  t.FIELD(targetTags);
  t.FIELD(holdTags);
  t.FIELD(paceShare);
  t.FIELD(cruiseSpeed);
  t.FIELD(cornerGrip);
  t.FIELD(cornerSpeed);
  t.FIELD(holdRadius);
  t.FIELD(stuckSeconds);
  t.readOnly("holding", &platform::Autopilot::holding_);
  t.readOnly("stuck", &platform::Autopilot::stuck_);
}

namespace platform {

namespace {

constexpr int kRechooseSteps = 10;  // a fresh look around five times a second
constexpr float kProgress = 1;      // metres nearer that count as headway
constexpr float kBackUpSeconds = 1.5f;
constexpr float kArrivalDecel = 2.5f;  // m/s^2 it plans to brake at when arriving

float flatAngle(engine::Vec3 from, engine::Vec3 to) {
  return std::atan2(to.x - from.x, to.z - from.z);
}

}  // namespace

DriveVehicle* Autopilot::driven() const {
  if (vehicle) return vehicle;
  if (auto* own = getComponent<DriveVehicle>()) return own;
  return DriveVehicle::player(scene());
}

void Autopilot::note(const std::string& event, engine::Value::Object extra) {
  engine::Value::Object fields{{"event", event}, {"target", target_ ? target_->path() : std::string()}};
  for (auto& f : extra) fields.push_back(std::move(f));
  engine::Engine::current().transcript().record("autopilot", std::move(fields));
}

void Autopilot::chooseTarget() {
  sinceChoice_ = 0;
  DriveVehicle* v = driven();
  engine::Vec3 from = v ? v->transform().position() : transform().position();
  engine::GameObject* best = nullptr;
  std::string tag;
  for (const std::string& t : targetTags) {
    float nearest = 0;
    for (engine::GameObject* o : scene().findAllWithTag(t)) {
      float d = engine::distance(o->transform().position(), from);
      if (!best || d < nearest) {
        best = o;
        nearest = d;
      }
    }
    if (best) {
      tag = t;
      break;
    }
  }
  if (best == target_.get()) return;
  target_ = best;
  targetTag_ = tag;
  holding_ = false;
  bestDistance_ = best ? engine::distance(aimPoint(), from) : 0;
  sinceProgress_ = 0;
  note("target", {{"tag", tag}});
}

engine::Vec3 Autopilot::aimPoint() const {
  engine::GameObject* t = target_.get();
  if (auto* c = t->getComponent<engine::Collider>()) return c->worldCenter();
  return t->transform().position();
}

bool Autopilot::isHoldTarget() const {
  return std::find(holdTags.begin(), holdTags.end(), targetTag_) != holdTags.end();
}

void Autopilot::fixedUpdate() {
  DriveVehicle* v = driven();
  if (!v) return;
  if (!target_ || !target_->activeInHierarchy() || ++sinceChoice_ >= kRechooseSteps) chooseTarget();
  float dt = engine::Time::fixedDeltaTime();
  if (!target_) {
    v->setCommand({0, 0, 1, false});  // nothing left to reach: stand
    return;
  }

  engine::Vec3 at = v->transform().position();
  engine::Vec3 aim = aimPoint();
  engine::Vec3 nose = v->transform().forward();
  float dist = std::hypot(aim.x - at.x, aim.z - at.z);
  float turn = std::remainder(flatAngle(at, aim) - std::atan2(nose.x, nose.z), 2 * engine::kPi);
  float forward = v->forwardSpeedKmh();

  // Zones to hold: stop inside and stay; wander out and it comes back.
  bool hold = isHoldTarget();
  if (hold && dist < holdRadius) {
    if (!holding_) note("hold");
    holding_ = true;
  } else if (holding_ && dist > holdRadius * 2) {
    holding_ = false;
  }
  if (holding_) {
    v->setCommand({0, 0, 1, true});
    return;
  }

  // Headway: the nearest it has come, renewed by every metre gained.
  if (dist < bestDistance_ - kProgress) {
    bestDistance_ = dist;
    sinceProgress_ = 0;
    stuckHere_ = 0;
  } else if (backingUp_ <= 0 && (sinceProgress_ += dt) > stuckSeconds) {
    ++stuck_;
    note("stuck", {{"position", engine::Value::Array{at.x, at.y, at.z}}});
    engine::Log::warning("autopilot of " + v->gameObject().path() + " is stuck short of " + target_->path());
    backingUp_ = kBackUpSeconds;
    sinceProgress_ = 0;
    bestDistance_ = dist;
    // Backing up did not free it: ask to be put back on the road, as a player would.
    if (++stuckHere_ > 1) RecoveryRequests::ask(*v);
  }
  if (backingUp_ > 0) {
    backingUp_ -= dt;
    v->setCommand({-1, -lastSteer_, 0, false});  // reversing with the wheels turned the other way
    return;
  }

  float lock = std::max(v->steeringLock(), 1.0f) * engine::kDegToRad;
  float steer = std::clamp(turn / lock * 1.3f, -1.0f, 1.0f);
  lastSteer_ = steer;
  float wanted = paceFor(*v, turn, dist);
  if (hold)
    wanted = std::min(wanted, 3.6f * std::sqrt(2 * kArrivalDecel * std::max(0.0f, dist - holdRadius * 0.5f)) + 2);
  float gap = wanted - forward;
  DriveInput in{0, steer, 0, false};
  if (gap > 0)
    in.throttle = std::clamp(gap / 8, 0.0f, 1.0f);
  else if (gap < -4)
    in.brake = std::clamp(-gap / 15, 0.0f, 1.0f);
  v->setCommand(in);
}

float Autopilot::paceFor(const DriveVehicle& v, float turn, float dist) const {
  float pace = v.topSpeed() * paceShare;
  if (cruiseSpeed > 0) pace = std::min(pace, cruiseSpeed);
  // The arc that leaves along the nose and meets the target: its radius is
  // dist / (2 sin turn); the tyres hold it at sqrt(grip * g * radius).
  float side = std::sin(std::min(std::fabs(turn), engine::kPi / 2));
  if (side < 1e-3f) return pace;
  float radius = dist / (2 * side);
  float arc = std::sqrt(cornerGrip * v.corneringGrip() * 9.8f * radius) * 3.6f;
  // Facing away from the target it turns round slowly on full lock.
  if (std::fabs(turn) > engine::kPi / 2) arc = cornerSpeed;
  return std::clamp(arc, std::min(cornerSpeed, pace), pace);
}

void Autopilot::onDisable() {
  if (DriveVehicle* v = driven()) v->releaseCommand();
  target_.reset();
  holding_ = false;
}

}  // namespace platform
