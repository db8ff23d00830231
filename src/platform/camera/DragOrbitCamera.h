#pragma once
// A camera that circles the player's vehicle (or `target`) at `distance`
// metres, turned by dragging the pointer: across turns it round the vehicle,
// up and down raises or lowers it between minPitch and maxPitch. It starts
// behind the vehicle each time it is switched on and keeps its bearing as
// the vehicle drives: only a drag turns it.
#include "engine/core/Math.h"
#include "engine/scene/Reflection.h"

namespace platform {

class DragOrbitCamera : public engine::Component {
  TREKMOOR_REFLECT(DragOrbitCamera)
 public:
  engine::Transform* target = nullptr;
  float distance = 9;
  float lookHeight = 1.2f;  // metres above the target it looks at
  float pitch = 22;         // degrees above the horizon
  float minPitch = 5, maxPitch = 75;
  float degreesPerPixel = 0.3f;  // of a drag, in window pixels
  float yaw = 0;                 // degrees about the up axis; 0 is on the target's world +z side

  void onEnable() override;
  void lateUpdate() override;

 private:
  engine::Transform* following() const;
  void place(const engine::Transform& t);

  engine::Vec2 last_{};
};

}  // namespace platform
