#include "platform/drive/DriveWheel.h"

TREKMOOR_REGISTER(platform::DriveWheel, "DriveWheel", t) {
  t.FIELD(radius);
  t.FIELD(steers);
  t.FIELD(driven);
  t.FIELD(handbrake);
}

namespace platform {

void DriveWheel::awake() {
  mount_ = transform().localPosition();
  rotation_ = transform().localRotation();
}

engine::Vec3 DriveWheel::mountIn(const engine::Transform& vehicle) const {
  // Parents between the wheel and the vehicle keep their pose; the wheel itself moves.
  const engine::Transform* parent = transform().parent();
  engine::Vec3 world = parent ? parent->transformPoint(mount_) : mount_;
  return vehicle.rotation().inverse() * (world - vehicle.position());
}

}  // namespace platform
