#pragma once
// The workload's controller as a component on the chassis: before each
// fixed step it steers the DriveVehicle at the current target trigger with
// full throttle, and moves on to the next trigger when the current one
// reports an enter. It counts every trigger enter the chassis reports.
#include <vector>

#include "engine/scene/Reflection.h"

namespace bench {

class WorkloadDriver : public engine::Component {
  TREKMOOR_REFLECT(WorkloadDriver)
 public:
  int enters() const { return enters_; }
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  engine::GameObject* ring_ = nullptr;  // its children are the triggers, in order
  int target_ = 0;
  int enters_ = 0;
};

}  // namespace bench
