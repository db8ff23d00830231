#pragma once
// A spinning part (a rotor, a wheel): it turns about one local axis at
// `Speed` degrees a second. On axis X the speed also runs down towards 0
// (`IsSlowing`) or up towards 10000, 5000 degrees a second each second,
// stopping at the first step past its limit. Its whole local rotation is
// written each frame, so the authored angles on the other two axes go to 0.
#include "engine/scene/Reflection.h"

namespace game {

class HeliFanRotation : public engine::Component {
  TREKMOOR_REFLECT(HeliFanRotation)
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };
  static constexpr float kTopSpeed = 10000;
  static constexpr float kSpeedChange = 5000;  // degrees a second, each second

  float Speed = kTopSpeed;
  bool IsSlowing = false;
  Axis HeliAxisToRotate = Axis::X;

  void start() override;
  void update() override;

 private:
  engine::Transform* Body = nullptr;
  float rot = 0;  // degrees; grows without bound
};

}  // namespace game
