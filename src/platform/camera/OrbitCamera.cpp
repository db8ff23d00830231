/*
 * Moves an angle on with game time, turns it into a point on a level circle round the target, and
 * faces the camera to the centre.
 */
#include "platform/camera/OrbitCamera.h"

#include <cmath>
#include <numbers>

#include "engine/core/Clock.h"

TREKMOOR_REGISTER(platform::OrbitCamera, "OrbitCamera", t) {
  t.FIELD(target);
  t.FIELD(distance);
  t.FIELD(height);
  t.FIELD(speed);
  t.FIELD(angle);
}

namespace platform {

void OrbitCamera::lateUpdate() {
  if (!target) return;
  // The remainder keeps the angle within one turn, so it loses no precision over a long run.
  angle = std::fmod(angle + speed * engine::Time::deltaTime(), 360.0f);
  place();
}

void OrbitCamera::place() {
  if (!target) return;
  float a = angle * std::numbers::pi_v<float> / 180;
  engine::Vec3 centre = target->position();
  // At 90 degrees and distance 7 the camera is 7 along +x. It moves first because lookAt depends
  // on where it stands.
  transform().setPosition(centre + engine::Vec3{distance * std::sin(a), height, distance * std::cos(a)});
  transform().lookAt(centre);
}

}  // namespace platform
