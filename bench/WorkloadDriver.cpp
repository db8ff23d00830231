/*
 * Aims the vehicle at one child of the ring on each fixed step, and moves the aim on when that
 * child reports an enter. The methods share target_, which stays in 0..49, so the ring needs a
 * child at each index.
 */
#include "WorkloadDriver.h"

#include "Workload.h"
#include "engine/physics/Collider.h"
#include "platform/drive/DriveVehicle.h"

TREKMOOR_REGISTER(bench::WorkloadDriver, "WorkloadDriver", t) {
  t.field("ring", &bench::WorkloadDriver::ring_);
}

namespace bench {

void WorkloadDriver::fixedUpdate() {
  auto* vehicle = getComponent<platform::DriveVehicle>();
  engine::Transform* target = ring_->transform().child(static_cast<size_t>(target_));
  float steer = workload::steer(transform().position(), transform().forward(), target->position());
  vehicle->setCommand({1, steer / workload::kMaxSteer, 0, false});  // the vehicle's lock is kMaxSteer
}

void WorkloadDriver::onTriggerEnter(engine::Collider& other) {
  ++enters_;
  // An enter of another trigger is counted but leaves the target alone; after 49 the target wraps
  // to 0.
  if (&other.transform() == ring_->transform().child(static_cast<size_t>(target_)))
    target_ = (target_ + 1) % workload::kTriggers;
}

}  // namespace bench
