/*
 * Gathers the player's driving from three sources and gives one DriveInput for the frame. Each
 * source fills a struct of its own, and read() adds them and clamps the total once at the end. A
 * scripted input, kept here for the whole process, takes the place of all three while it is set.
 * Keys and pad look their actions up by name in the engine's bindings, and an action with no
 * binding reads as 0.
 */
#include "platform/drive/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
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

// Throttle and steer add up, so opposite sources cancel and two equal ones can pass 1 until
// clamped() runs. The brake takes the larger value and the handbrake is an "or", so no source can
// let go what another holds.
void add(DriveInput& sum, const DriveInput& in) {
  sum.throttle += in.throttle;
  sum.steer += in.steer;
  sum.brake = std::max(sum.brake, in.brake);
  sum.handbrake = sum.handbrake || in.handbrake;
}

}  // namespace

// Keys and pad controls read through the player's bindings; a stick's
// reading past the dead zone is rescaled to start from 0.
DriveInput PlayerInput::keyboard() {
  engine::Engine& e = engine::Engine::current();
  const engine::InputBindings& b = e.bindings();
  const engine::InputState& input = e.input();
  auto keys = [&](const char* action) {
    const engine::ActionBinding* binding = b.find(action);
    if (!binding) return 0.0f;
    for (engine::Key k : binding->keys)
      if (input.key(k)) return 1.0f;
    return 0.0f;
  };
  DriveInput in;
  // Opposite keys held together give 0. The brake action pulls throttle down to -1 and leaves
  // in.brake as it was.
  in.throttle = keys("throttle") - keys("brake");
  in.steer = keys("steer_right") - keys("steer_left");
  in.handbrake = keys("handbrake") > 0;
  return in;
}

DriveInput PlayerInput::gamepad() {
  engine::Engine& e = engine::Engine::current();
  const engine::InputBindings& b = e.bindings();
  const engine::InputState& input = e.input();
  auto pad = [&](const char* action) {
    const engine::ActionBinding* binding = b.find(action);
    float v = 0;
    if (!binding) return v;
    for (const engine::PadControl& c : binding->pad) {
      if (!c.axis) {
        if (input.padButtonHeld(static_cast<engine::PadButton>(c.index))) return 1.0f;
        continue;
      }
      auto axis = static_cast<engine::PadAxis>(c.index);
      // The sign picks the half of the axis this action listens to and the other half reads 0, so
      // left and right can share one axis.
      float raw = std::max(0.0f, input.axis(axis) * static_cast<float>(c.sign));
      bool stick = axis == engine::PadAxis::LeftX || axis == engine::PadAxis::LeftY;
      // With the dead zone at 0.15, a reading of 0.575 gives 0.425 / 0.85 = 0.5, and a full 1
      // still gives 1.
      if (stick) raw = raw > kStickDeadZone ? (raw - kStickDeadZone) / (1 - kStickDeadZone) : 0;
      v = std::max(v, raw);
    }
    return v;
  };
  DriveInput in;
  in.steer = pad("steer_right") - pad("steer_left");
  in.throttle = pad("throttle") - pad("brake");
  // On an axis the handbrake needs more than half the travel; a held button returns 1 and passes.
  in.handbrake = pad("handbrake") > 0.5f;
  return in;
}

DriveInput PlayerInput::onScreen() {
  DriveInput in;
  // The controls add to one struct, so a direct caller can get a sum beyond -1..1.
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
