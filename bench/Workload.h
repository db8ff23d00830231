#pragma once
// The reference driving workload (shared/BENCH-WORKLOAD.md), the parts both
// of its runs share: the ground's formula, the ring of triggers, the steering
// law and the length of the run.
#include <cmath>

#include "engine/core/Math.h"

namespace bench::workload {

constexpr int kSamples = 512;  // terrain samples a side, 1 m apart
constexpr int kTriggers = 50;
constexpr int kSteps = 9150;  // 183 s of fixed steps
constexpr float kStep = 1.0f / 50;
constexpr float kMass = 1200;
constexpr float kWheelForce = 3000;  // each rear wheel
constexpr float kMaxSteer = 0.5f;    // radians

inline float height(float x, float z) {
  return 2 * std::sin(0.05f * x) * std::cos(0.04f * z) + 0.5f * std::sin(0.21f * x + 0.17f * z);
}

inline engine::Vec3 triggerCentre(int k) {
  const float a = 2 * engine::kPi * static_cast<float>(k) / kTriggers;
  const float r = 450 / (2 * engine::kPi);
  float x = 256 + r * std::cos(a), z = 256 + r * std::sin(a);
  return {x, height(x, z) + 1, z};
}

inline engine::Vec3 start() {
  return {30, height(30, 30) + 2, 30};
}

// Steering towards the target: the heading error, wrapped, times one, within the lock.
inline float steer(engine::Vec3 at, engine::Vec3 forward, engine::Vec3 target) {
  float err = std::atan2(target.x - at.x, target.z - at.z) - std::atan2(forward.x, forward.z);
  err = std::remainder(err, 2 * engine::kPi);
  return std::clamp(1.0f * err, -kMaxSteer, kMaxSteer);
}

// The trigger ring's scene generator and the driver's component type, for the
// bench's main to register after the layers.
void registerWorkload();

}  // namespace bench::workload
