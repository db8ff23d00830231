#pragma once
// An orbit camera: it circles the point where `targetobject` stood when the
// camera started, at 20 x `rotatespeed` degrees a second, and the up and
// down arrow keys move it along its view towards the point (while more than
// 1.5 units away) or away from it (while less than 7 units away).
#include "engine/scene/Reflection.h"

namespace game {

class CameraMovement : public engine::Component {
  TREKMOOR_REFLECT(CameraMovement)
 public:
  static constexpr float kDegreesPerRotateSpeed = 20;
  static constexpr float kNearest = 1.5f;
  static constexpr float kFarthest = 7;

  float zoomspeed = 5;  // units a second
  engine::GameObject* targetobject = nullptr;
  float rotatespeed = 10;

  void start() override;
  void update() override;

 private:
  engine::Vec3 point{};
};

}  // namespace game
