#pragma once
// One wheel of a DriveVehicle, on a child object of the vehicle. Where the
// object stands as authored is the top of the wheel's suspension (its mount);
// while driving the vehicle moves the object to the wheel's centre and turns
// it with steering and rolling, so a model under it shows the wheel.
#include "engine/scene/Reflection.h"

namespace platform {

class DriveWheel : public engine::Component {
  TREKMOOR_REFLECT(DriveWheel)
 public:
  float radius = 0.4f;
  bool steers = false;     // turned by the steering
  bool driven = true;      // the engine pulls through it
  bool handbrake = false;  // locked by the handbrake

  // The mount in the frame of `vehicle`, an ancestor of the wheel.
  engine::Vec3 mountIn(const engine::Transform& vehicle) const;
  engine::Quat authoredRotation() const { return rotation_; }

  void awake() override;

 private:
  engine::Vec3 mount_{};  // local position as authored
  engine::Quat rotation_{};
};

}  // namespace platform
