#include "platform/drive/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "platform/drive/OnScreenControl.h"

namespace platform {

namespace {

std::optional<DriveInput> gScripted;

constexpr float kStickDeadZone = 0.15f;

DriveInput clamped(DriveInput in) {
  in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  in.brake = std::clamp(in.brake, 0.0f, 1.0f);
  return in;
}

void add(DriveInput& sum, const DriveInput& in) {
  sum.throttle += in.throttle;
  sum.steer += in.steer;
  sum.brake = std::max(sum.brake, in.brake);
  sum.handbrake = sum.handbrake || in.handbrake;
}

}  // namespace

DriveInput PlayerInput::keyboard() {
  using engine::Input;
  using engine::Key;
  DriveInput in;
  if (Input::getKey(Key::Up) || Input::getKey(Key::W)) in.throttle += 1;
  if (Input::getKey(Key::Down) || Input::getKey(Key::S)) in.throttle -= 1;
  if (Input::getKey(Key::Left) || Input::getKey(Key::A)) in.steer -= 1;
  if (Input::getKey(Key::Right) || Input::getKey(Key::D)) in.steer += 1;
  in.handbrake = Input::getKey(Key::Space);
  return in;
}

DriveInput PlayerInput::gamepad() {
  using engine::Input;
  using engine::PadAxis;
  DriveInput in;
  float x = Input::axis(PadAxis::LeftX);
  if (std::fabs(x) > kStickDeadZone) in.steer = (x - std::copysign(kStickDeadZone, x)) / (1 - kStickDeadZone);
  in.throttle = Input::axis(PadAxis::TriggerRight) - Input::axis(PadAxis::TriggerLeft);
  in.handbrake = engine::Engine::current().input().padButtonHeld(engine::PadButton::B);
  return in;
}

DriveInput PlayerInput::onScreen() {
  DriveInput in;
  for (const OnScreenControl* c : OnScreenControl::active()) c->contribute(in);
  return in;
}

DriveInput PlayerInput::read() {
  if (gScripted) return clamped(*gScripted);
  DriveInput in = keyboard();
  add(in, gamepad());
  add(in, onScreen());
  return clamped(in);
}

void PlayerInput::setScripted(std::optional<DriveInput> input) {
  gScripted = input;
}
const std::optional<DriveInput>& PlayerInput::scripted() {
  return gScripted;
}

}  // namespace platform
