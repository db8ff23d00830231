/*
 * Watches the player's vehicle each frame and, on a request or when it is lost, runs a coroutine
 * that fades out, moves the body and fades in. The first update that sees a vehicle must store its
 * start pose and the terrains, because both the lost test and the new position rest on them. The
 * recovering_ flag spans the whole coroutine, so a second recovery cannot start inside the first.
 */
#include "game/course/VehicleRecovery.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/runtime/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Widgets.h"
#include "game/course/CheckpointController.h"
#include "game/course/VehicleTriggerController.h"
#include "platform/drive/DriveVehicle.h"
#include "platform/drive/RecoveryRequests.h"

TREKMOOR_REGISTER(game::VehicleRecovery, "VehicleRecovery", t) {
  using R = game::VehicleRecovery;
  t.field("fade", &R::fade);
  t.field("fadeSeconds", &R::fadeSeconds);
  t.field("upsideDownSeconds", &R::upsideDownSeconds);
  t.readOnly("recoveries", &R::recoveries_);
  t.handler("Recover", &R::Recover);
}

namespace game {

using engine::Quat;
using engine::Vec3;

namespace {

// Facing from `from` towards `to` on the level, upright.
Quat facing(Vec3 from, Vec3 to, Quat otherwise) {
  Vec3 d{to.x - from.x, 0, to.z - from.z};
  // Points less than half a metre apart on the level give no dependable direction, and normalizing
  // a zero vector would give none at all.
  if (engine::length(d) < 0.5f) return otherwise;
  return Quat::lookRotation(engine::normalize(d));
}

}  // namespace

void VehicleRecovery::update() {
  platform::DriveVehicle* v = platform::DriveVehicle::player(scene());
  if (!v) return;
  // Also true when the player changes to another vehicle, which then gets its own start pose and a
  // fresh list of grounds.
  if (vehicle_.get() != v) {
    // First seen where the level put it: that is its start.
    vehicle_ = v;
    grounds_.clear();
    for (engine::Terrain* t : scene().findObjectsOfType<engine::Terrain>()) grounds_.emplace_back(t);
    startPosition_ = v->transform().position();
    startRotation_ = v->transform().rotation();
    const engine::Terrain* ground = groundUnder(startPosition_);
    // A start at height 12.8 over ground at 12 gives 0.8, which putBack adds above the ground at a
    // checkpoint.
    startClearance_ = ground ? startPosition_.y - ground->heightAt(startPosition_.x, startPosition_.z) : 0.5f;
    upsideDown_ = 0;
  }
  bool asked = platform::RecoveryRequests::take(*v);
  // Returning here also skips lost(), so the upside-down time neither grows nor resets during a
  // pause or a recovery.
  if (recovering_ || engine::Time::timeScale() < 0.5f) return;
  if (asked || engine::Input::actionDown("recover") || lost(*v, engine::Time::deltaTime())) Recover();
}

void VehicleRecovery::Recover() {
  if (recovering_ || !vehicle_) return;
  recovering_ = true;
  startCoroutine(sequence());
}

engine::Task VehicleRecovery::sequence() {
  // Unscaled time keeps the fade's length independent of the game's time scale. With fadeSeconds
  // at 0 both loops are skipped, so there is no division by zero.
  for (float t = 0; t < fadeSeconds; t += engine::Time::unscaledDeltaTime()) {
    setFade(t / fadeSeconds);
    co_await engine::NextFrame{};
  }
  setFade(1);
  // Fetched again from the handle, because the vehicle may have gone during the fade.
  if (platform::DriveVehicle* v = vehicle_.get()) putBack(*v);
  for (float t = 0; t < fadeSeconds; t += engine::Time::unscaledDeltaTime()) {
    setFade(1 - t / fadeSeconds);
    co_await engine::NextFrame{};
  }
  setFade(0);
  recovering_ = false;
}

void VehicleRecovery::putBack(platform::DriveVehicle& v) {
  Vec3 at = startPosition_;
  Quat turn = startRotation_;
  CheckpointController* level = CheckpointController::Instance();
  auto* trigger = v.gameObject().getComponent<VehicleTriggerController>();
  if (level && trigger && trigger->checkpointsTaken() > 0 && !level->checkPoints.empty()) {
    const auto& points = level->checkPoints;
    // The count becomes an index: 3 taken of 5 gives 2. The min keeps it in range if the count
    // exceeds the list.
    size_t taken = std::min(static_cast<size_t>(trigger->checkpointsTaken()), points.size()) - 1;
    Vec3 point = points[taken]->transform().position();
    Vec3 before = taken > 0 ? points[taken - 1]->transform().position() : startPosition_;
    // After the last checkpoint there is none ahead, so the vehicle keeps the direction of the leg
    // that led there, from the start position if there was just one.
    turn = taken + 1 < points.size() ? facing(point, points[taken + 1]->transform().position(), turn)
                                     : facing(before, point, turn);
    const engine::Terrain* ground = groundUnder(point);
    at = {point.x, (ground ? ground->heightAt(point.x, point.z) : point.y) + startClearance_, point.z};
  }
  if (auto* body = v.gameObject().getComponent<engine::RigidBody>()) body->placeQuietly(at, turn);
  upsideDown_ = 0;
  ++recoveries_;
  engine::Engine::current().transcript().record("recover", {{"vehicle", v.gameObject().path()},
                                                   {"position", engine::Value::Array{at.x, at.y, at.z}}});
}

bool VehicleRecovery::lost(platform::DriveVehicle& v, float dt) {
  Vec3 p = v.transform().position();
  const engine::Terrain* ground = groundUnder(p);
  // A scene that had no terrain at all is never off its ground; otherwise it would ask for a
  // recovery every frame.
  if (!ground) return !grounds_.empty();  // off every course's ground
  if (p.y < ground->heightAt(p.x, p.z) - kBelowGround) return true;
  bool upsideDown = (v.transform().rotation() * Vec3::up()).y < 0;
  // One frame upright, or at kStillKmh or faster, puts the time back to 0, so the wait must be
  // unbroken.
  upsideDown_ = upsideDown && v.speedKmh() < kStillKmh ? upsideDown_ + dt : 0;
  return upsideDown_ >= upsideDownSeconds;
}

const engine::Terrain* VehicleRecovery::groundUnder(Vec3 p) const {
  for (const auto& h : grounds_) {
    const engine::Terrain* t = h.get();
    if (!t || !t->gameObject().activeInHierarchy()) continue;
    Vec3 c = t->corner();
    // The corner is the low x and z end, and size.y is the extent along z. Borders count as
    // inside, and where terrains overlap the first in the list wins.
    if (p.x >= c.x && p.z >= c.z && p.x <= c.x + t->size.x && p.z <= c.z + t->size.y) return t;
  }
  return nullptr;
}

void VehicleRecovery::setFade(float alpha) {
  if (!fade) return;
  engine::Color c = fade->color;
  c.a = std::clamp(alpha, 0.0f, 1.0f);
  fade->color = c;
}

}  // namespace game
