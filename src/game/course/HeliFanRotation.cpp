#include "game/course/HeliFanRotation.h"

#include "engine/core/Clock.h"

TREKMOOR_REGISTER(game::HeliFanRotation, "HeliFanRotation", t) {
  using H = game::HeliFanRotation;
  t.FIELD(Speed);
  t.readOnly("rot", &H::rot);
  t.FIELD(IsSlowing);
  t.enumField("HeliAxisToRotate", &H::HeliAxisToRotate, {"X", "Y", "Z"});
}

namespace game {

void HeliFanRotation::start() {
  Body = &transform();
  // The start angle is the raw quaternion component of the axis, as the
  // part was first built; only a part authored at rest starts at exactly 0.
  engine::Quat q = Body->localRotation();
  switch (HeliAxisToRotate) {
    case Axis::X:
      rot = q.x;
      break;
    case Axis::Y:
      rot = q.y;
      break;
    case Axis::Z:
      rot = q.z;
      break;
  }
}

void HeliFanRotation::update() {
  float dt = engine::Time::deltaTime();
  rot += dt * Speed;
  switch (HeliAxisToRotate) {
    case Axis::Z:
      Body->setLocalEulerAngles({0, 0, rot});
      break;
    case Axis::Y:
      Body->setLocalEulerAngles({0, rot, 0});
      break;
    case Axis::X:
      if (IsSlowing && Speed >= 0)
        Speed -= kSpeedChange * dt;
      else if (!IsSlowing && Speed <= kTopSpeed)
        Speed += kSpeedChange * dt;
      Body->setLocalEulerAngles({rot, 0, 0});
      break;
  }
}

}  // namespace game
