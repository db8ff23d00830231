#pragma once
// The turntable of a showroom: dragging the pointer sideways turns the shown
// object about its own up axis (5 window pixels of drag to the degree), an idle
// pointer lets it turn on by itself at `speed` degrees a second, and the
// camera's pivot eases towards the object's rotation every frame, so the view
// swings round after it a frame later.
#include "engine/scene/Reflection.h"

namespace game {

class CameraRotationHandler : public engine::Component {
  TREKMOOR_REFLECT(CameraRotationHandler)
 public:
  static constexpr float kDragPerDegree = 5;  // window pixels

  engine::Transform* cameraParentPivot = nullptr;
  engine::Transform* targetobject = nullptr;
  float speed = 0;  // both the pivot's easing rate and the idle spin, degrees a second

  void update() override;

 private:
  engine::Vec3 prevPos{};  // the pointer where it was at the last frame it was down
};

}  // namespace game
