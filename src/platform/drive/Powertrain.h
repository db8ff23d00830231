#pragma once
// A vehicle's engine and automatic gearbox, without the physics: given the
// speed of the driven wheels and the throttle, each step says the drive
// force at the tyres, the revolutions and the gear.
//
// The engine's torque rises from `idleShare` of its peak at idle to the peak
// at `peakRpm`, then falls to `redlineShare` at the redline; at the redline
// the limiter cuts the drive. The gearbox shifts up at `shiftUpShare` of the
// redline and down where the next gear down would run below `shiftDownShare`;
// for `shiftTime` seconds of each shift the drive is cut (the clutch is out).
// Pulling away the clutch slips, holding the revolutions at `launchShare` of
// the redline times the throttle until the wheels catch up.
#include <vector>

namespace platform {

struct EngineTuning {
  float peakTorque = 250;  // newton metres
  float idleRpm = 900;
  float peakRpm = 3500;
  float redlineRpm = 6000;
  float idleShare = 0.6f;
  float redlineShare = 0.75f;
};

struct GearboxTuning {
  std::vector<float> ratios{3.6f, 2.2f, 1.5f, 1.1f, 0.85f};
  float finalDrive = 4.1f;
  float efficiency = 0.85f;  // of the engine's torque that reaches the wheels
  float shiftUpShare = 0.92f;
  float shiftDownShare = 0.5f;
  float launchShare = 0.5f;
  float shiftTime = 0.25f;  // seconds
};

class Powertrain {
 public:
  Powertrain() = default;
  Powertrain(EngineTuning engine, GearboxTuning gearbox);

  float torqueAt(float rpm) const;  // newton metres at full throttle
  float peakPowerWatts() const;
  // Road speed in m/s at the redline in `gear` (1-based) for wheels of `radius` metres.
  float redlineSpeed(int gear, float radius) const;
  int gearCount() const { return static_cast<int>(gearbox_.ratios.size()); }

  // One step forward: `wheelSpeed` m/s at the tyres (the driven wheels' road
  // speed, 0 or more), `throttle` 0..1. Returns the drive force in newtons
  // summed over the driven tyres.
  float step(float wheelSpeed, float throttle, float radius, float dt);
  // Reversing runs in first gear, no shifting.
  float reverse(float wheelSpeed, float throttle, float radius);

  int gear() const { return gear_; }  // 1-based
  float rpm() const { return rpm_; }
  // 0 at idle .. 1 at the redline.
  float revShare() const;
  bool shifting() const { return shiftLeft_ > 0; }

 private:
  float ratio(int gear) const;  // overall, with the final drive
  float gearRpm(int gear, float wheelSpeed, float radius) const;
  float drive(int gear, float wheelSpeed, float throttle, float radius);

  EngineTuning engine_;
  GearboxTuning gearbox_;
  int gear_ = 1;
  float rpm_ = 900;
  float shiftLeft_ = 0;
};

}  // namespace platform
