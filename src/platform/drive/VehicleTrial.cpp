#include "platform/drive/VehicleTrial.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/physics/RigidBody.h"
#include "platform/drive/DriveVehicle.h"

namespace platform {

namespace {

constexpr float kStill = 0.3f;        // km/h counted as stopped
constexpr float kNoGainSeconds = 4;   // at full throttle without gaining kGain: at top speed
constexpr float kGain = 0.2f;         // km/h

}  // namespace

float VehicleFigures::stability() const {
  return heightMetres > 0 ? grip * trackMetres / (2 * heightMetres) : 0;
}

VehicleFigures VehicleTrial::run(DriveVehicle& v, const std::function<void()>& step) {
  const float dt = engine::Time::fixedDeltaTime();
  VehicleFigures f;
  step();  // the rig is built at the first step
  f.massKg = v.body() ? v.body()->mass() : 0;
  f.peakPowerKw = v.peakPowerWatts() / 1000;
  f.grip = v.corneringGrip();
  f.trackMetres = v.trackWidth();
  f.heightMetres = v.centreHeight();

  // Full throttle until the speed stops growing.
  float t = 0, best = 0, sinceGain = 0;
  while (t < kLongestRun && sinceGain < kNoGainSeconds && v.wheelsOnGround() > 0) {
    v.setCommand({1, 0, 0, false});
    step();
    t += dt;
    float kmh = v.forwardSpeedKmh();
    if (f.zeroTo100 < 0 && kmh >= 100) f.zeroTo100 = t;
    if (kmh > best + kGain) {
      best = kmh;
      sinceGain = 0;
    } else {
      sinceGain += dt;
    }
  }
  f.topKmh = best;
  if (f.zeroTo100 < 0) return f;

  // Down to 100 on a light brake, then the full stop.
  for (float left = 30; left > 0 && v.forwardSpeedKmh() > 100; left -= dt) {
    v.setCommand({0, 0, 0.3f, false});
    step();
  }
  engine::Vec3 from = v.transform().position();
  for (float left = 30; left > 0 && v.speedKmh() > kStill; left -= dt) {
    v.setCommand({0, 0, 1, false});
    step();
  }
  f.brake100 = engine::distance(v.transform().position(), from);
  v.releaseCommand();
  return f;
}

}  // namespace platform
