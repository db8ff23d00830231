/*
 * Each frame turns the target's heading into a yaw, eases the kept yaw and the camera's position
 * towards it, then aims at the target. The yaw, the last target and its last position carry over
 * between frames; comparing them with the new ones decides between easing and jumping straight
 * into place.
 */
#include "platform/drive/ChaseCamera.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/terrain/Terrain.h"
#include "platform/drive/ChaseView.h"
#include "platform/drive/DriveVehicle.h"

TREKMOOR_REGISTER(platform::ChaseCamera, "ChaseCamera", t) {
  t.FIELD(distance);
  t.FIELD(height);
  t.FIELD(lookHeight);
  t.FIELD(followRate);
  t.FIELD(turnRate);
  t.FIELD(target);
}

namespace platform {

namespace {
constexpr float kSnapDistance = 50;  // a target that jumps this far was moved, not driven
}

engine::Transform* ChaseCamera::following() const {
  if (target) return target;
  DriveVehicle* v = DriveVehicle::player(scene());
  return v ? &v->transform() : nullptr;
}

engine::Vec3 ChaseCamera::placeFor(engine::Vec3 at, float yaw) const {
  return at + engine::Vec3{-std::sin(yaw) * distance, height, -std::cos(yaw) * distance};
}

void ChaseCamera::adoptViewOf(const engine::GameObject& vehicle) {
  const auto* view = vehicle.getComponent<ChaseView>();
  if (!view) return;
  distance = view->distance;
  height = view->height;
  lookHeight = view->lookHeight();
}

void ChaseCamera::lateUpdate() {
  engine::Transform* t = following();
  if (!t) return;
  if (!terrain_) terrain_ = scene().findObjectOfType<engine::Terrain>();
  engine::Vec3 at = t->position();
  engine::Vec3 nose = t->forward();
  // With the nose pointing almost straight up or down the heading means nothing, so the camera
  // keeps its yaw.
  bool facing = nose.x * nose.x + nose.z * nose.z > 1e-4f;
  float wanted = facing ? std::atan2(nose.x, nose.z) : yaw_;

  // A new target, or one that jumped, is taken up at once.
  bool taken = last_.get() != &t->gameObject();
  bool snap = !placed_ || taken || engine::distance(at, lastTarget_) > kSnapDistance;
  // Must come before placeFor, so that the jump to a new target already uses that vehicle's
  // distance and height.
  if (taken) adoptViewOf(t->gameObject());
  last_ = &t->gameObject();
  lastTarget_ = at;
  float dt = engine::Time::deltaTime();
  engine::Vec3 place;
  if (snap) {
    yaw_ = wanted;
    place = placeFor(at, yaw_);
    placed_ = true;
  } else {
    // The remainder takes the short way round: from 170 to -170 degrees it turns by 20, not by
    // -340. The exponential makes the easing independent of the frame rate.
    yaw_ += std::remainder(wanted - yaw_, 2 * engine::kPi) * (1 - std::exp(-turnRate * dt));
    place = engine::lerp(transform().position(), placeFor(at, yaw_), 1 - std::exp(-followRate * dt));
  }
  if (engine::Terrain* ground = terrain_.get()) place.y = std::max(place.y, ground->heightAt(place.x, place.z) + 0.5f);
  transform().setPosition(place);
  transform().lookAt(at + engine::Vec3{0, lookHeight, 0});
}

}  // namespace platform
