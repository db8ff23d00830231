#pragma once
// Sizes the chase camera to a vehicle: when created (and `automatic` is on)
// it measures the vehicle's renderers along the vehicle's own axes and keeps
// 1.2 times the largest half-size as the distance behind and half of it (at
// least 1) as the height above. SetCameraSettings hands both to the scene's
// chase camera; a scene event decides when.
#include "engine/scene/Reflection.h"

namespace game {

class Self_CameraConfig : public engine::Component {
  TREKMOOR_REFLECT(Self_CameraConfig)
 public:
  static constexpr float kDistancePerExtent = 1.2f;
  static constexpr float kHeightPerExtent = 0.5f;
  static constexpr float kLowestHeight = 1;

  bool automatic = true;
  float distance = 10;
  float height = 5;

  void awake() override;
  void SetCameraSettings();
  // The largest half-size of the world box round the renderers of `obj` and
  // its active descendants, trails and particles left out; 0 with none.
  static float MaxBoundsExtent(engine::Transform* obj);
};

}  // namespace game
