/*
 * Turns road speed and throttle into a drive force. step() first picks the gear from the
 * revolutions the wheels would force, then drive() finds the engine speed, looks up its torque and
 * scales it by the gearing. The gear, the revolutions and the time left in a shift carry over
 * between calls, so step() has to run once per time step with that step's dt. reverse() shares
 * drive() but resets the gear and the shift first.
 */
#include "platform/drive/Powertrain.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr float kRpmPerRadPerSecond = 60 / (2 * 3.14159265f);

}  // namespace

Powertrain::Powertrain(EngineTuning engine, GearboxTuning gearbox)
    : engine_(engine), gearbox_(std::move(gearbox)), rpm_(engine.idleRpm) {
  // ratio() clamps the gear to 1..gearCount() and then indexes the list, so there must be at least
  // one ratio.
  if (gearbox_.ratios.empty()) gearbox_.ratios.push_back(1);
}

float Powertrain::torqueAt(float rpm) const {
  const EngineTuning& e = engine_;
  if (rpm >= e.redlineRpm) return 0;
  float share;
  // With the default tuning 2200 rpm lies halfway from 900 to 3500, so the share is 0.6 + 0.4 *
  // 0.5 = 0.8 and the torque 200. The floor of 1 under each division covers tunings where two of
  // the speeds are equal.
  if (rpm <= e.idleRpm)
    share = e.idleShare;
  else if (rpm <= e.peakRpm)
    share = e.idleShare + (1 - e.idleShare) * (rpm - e.idleRpm) / std::max(1.0f, e.peakRpm - e.idleRpm);
  else
    share = 1 + (e.redlineShare - 1) * (rpm - e.peakRpm) / std::max(1.0f, e.redlineRpm - e.peakRpm);
  return e.peakTorque * share;
}

float Powertrain::peakPowerWatts() const {
  float best = 0;
  for (float rpm = engine_.idleRpm; rpm < engine_.redlineRpm; rpm += 50)
    best = std::max(best, torqueAt(rpm) * rpm / kRpmPerRadPerSecond);
  return best;
}

float Powertrain::ratio(int gear) const {
  int i = std::clamp(gear, 1, gearCount()) - 1;
  return gearbox_.ratios[static_cast<size_t>(i)] * gearbox_.finalDrive;
}

float Powertrain::gearRpm(int gear, float wheelSpeed, float radius) const {
  return wheelSpeed / std::max(radius, 0.05f) * ratio(gear) * kRpmPerRadPerSecond;
}

float Powertrain::redlineSpeed(int gear, float radius) const {
  return engine_.redlineRpm / kRpmPerRadPerSecond / ratio(gear) * radius;
}

float Powertrain::revShare() const {
  return std::clamp((rpm_ - engine_.idleRpm) / std::max(1.0f, engine_.redlineRpm - engine_.idleRpm), 0.0f, 1.0f);
}

float Powertrain::drive(int gear, float wheelSpeed, float throttle, float radius) {
  float engaged = gearRpm(gear, std::max(0.0f, wheelSpeed), radius);
  // Pulling away in first the clutch slips: the engine runs above the wheels.
  float slipping = engine_.idleRpm;
  // By default full throttle in first holds at least 0.5 * 6000 = 3000 rpm. The other gears have
  // only idle as their floor.
  if (gear == 1)
    slipping += (gearbox_.launchShare * engine_.redlineRpm - engine_.idleRpm) * std::clamp(throttle, 0.0f, 1.0f);
  rpm_ = std::max(engaged, slipping);
  if (engaged >= engine_.redlineRpm) {
    rpm_ = engine_.redlineRpm;
    return 0;  // the limiter
  }
  return torqueAt(rpm_) * throttle * ratio(gear) * gearbox_.efficiency / std::max(radius, 0.05f);
}

float Powertrain::step(float wheelSpeed, float throttle, float radius, float dt) {
  float top = gearbox_.shiftUpShare * engine_.redlineRpm;
  float low = gearbox_.shiftDownShare * engine_.redlineRpm;
  int wanted = gear_;
  // The defaults shift up above 5520 rpm and down below 3000. Leaving first at 5520 lands second
  // at about 5520 * 2.2 / 3.6 = 3373, clear of the downshift point. The last test refuses a lower
  // gear that would at once call for an upshift.
  if (gear_ < gearCount() && gearRpm(gear_, wheelSpeed, radius) > top)
    wanted = gear_ + 1;
  else if (gear_ > 1 && gearRpm(gear_, wheelSpeed, radius) < low && gearRpm(gear_ - 1, wheelSpeed, radius) < top)
    wanted = gear_ - 1;
  if (wanted != gear_) {
    gear_ = wanted;
    // The gear is chosen during a cut too, so a second shift starts the full time again.
    shiftLeft_ = gearbox_.shiftTime;
  }
  if (shiftLeft_ > 0) {
    shiftLeft_ -= dt;
    drive(gear_, wheelSpeed, 0, radius);  // revolutions follow the new gear, no drive
    return 0;
  }
  return drive(gear_, wheelSpeed, throttle, radius);
}

// Clearing the shift gives drive at once, even in the middle of a cut. The force carries the
// throttle's sign, so turning it backwards is up to the caller.
float Powertrain::reverse(float wheelSpeed, float throttle, float radius) {
  gear_ = 1;
  shiftLeft_ = 0;
  return drive(1, wheelSpeed, throttle, radius);
}

}  // namespace platform
