#pragma once
// A coin that turns about its own up axis at 230 degrees a second.
#include "engine/scene/Reflection.h"

namespace game {

class CoinRotator : public engine::Component {
  TREKMOOR_REFLECT(CoinRotator)
 public:
  static constexpr float kDegreesPerSecond = 230;
  void update() override;
};

}  // namespace game
