#pragma once
// A camera that circles its target while enabled: at `distance` from it
// across the ground and `height` above it, turning `speed` degrees a second
// of game time, always looking at the target. Without a target it stays put.
#include "engine/scene/Reflection.h"

namespace platform {

class OrbitCamera : public engine::Component {
  TREKMOOR_REFLECT(OrbitCamera)
 public:
  engine::Transform* target = nullptr;
  float distance = 7;
  float height = 2.5f;
  float speed = 25;
  float angle = 0;  // degrees about the target's up axis; 0 is on its +z side

  void setTarget(engine::Transform* t) { target = t; }
  void lateUpdate() override;
  // Puts the camera at `angle` around the target now.
  void place();
};

}  // namespace platform
