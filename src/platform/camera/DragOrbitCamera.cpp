#include "platform/camera/DragOrbitCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "platform/drive/DriveVehicle.h"

TREKMOOR_REGISTER(platform::DragOrbitCamera, "DragOrbitCamera", t) {
  t.FIELD(target);
  t.FIELD(distance);
  t.FIELD(lookHeight);
  t.FIELD(pitch);
  t.FIELD(minPitch);
  t.FIELD(maxPitch);
  t.FIELD(degreesPerPixel);
  t.FIELD(yaw);
}

namespace platform {

namespace {

constexpr float kDegrees = 180 / std::numbers::pi_v<float>;

}  // namespace

engine::Transform* DragOrbitCamera::following() const {
  if (target) return target;
  DriveVehicle* player = DriveVehicle::player(scene());
  return player ? &player->transform() : nullptr;
}

void DragOrbitCamera::onEnable() {
  last_ = engine::Input::pointerPixels();
  engine::Transform* t = following();
  if (!t) return;
  // Behind the vehicle, the way the chase camera sees it.
  engine::Vec3 ahead = t->forward();
  yaw = std::atan2(-ahead.x, -ahead.z) * kDegrees;
  place(*t);
}

void DragOrbitCamera::lateUpdate() {
  // Window pixels, so a drag turns alike on every screen size; a frame the
  // game runs twice in one drawn frame sees the drag once.
  engine::Vec2 now = engine::Input::pointerPixels();
  if (engine::Input::pointerHeld() && !engine::Input::pointerPressed()) {
    yaw = std::fmod(yaw - (now.x - last_.x) * degreesPerPixel, 360.0f);
    pitch = std::clamp(pitch + (now.y - last_.y) * degreesPerPixel, minPitch, maxPitch);
  }
  last_ = now;
  if (engine::Transform* t = following()) place(*t);
}

void DragOrbitCamera::place(const engine::Transform& t) {
  float y = yaw / kDegrees, p = pitch / kDegrees;
  engine::Vec3 centre = t.position() + engine::Vec3{0, lookHeight, 0};
  engine::Vec3 offset{std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
  transform().setPosition(centre + offset * distance);
  transform().lookAt(centre);
}

}  // namespace platform
