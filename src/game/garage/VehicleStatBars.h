#pragma once
// The garage's stat bars as the player sees them: each frame they show the
// measured fills (MeasuredStats) of the vehicle on display. They stand over
// the VehicleSelectionScript's own four bars, which go on moving by their
// fixed steps underneath, drawn clear.
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {
class Image;
}

namespace game {

class VehicleStatBars : public engine::Component {
  TREKMOOR_REFLECT(VehicleStatBars)
 public:
  engine::Image* speed = nullptr;
  engine::Image* power = nullptr;
  engine::Image* acceleration = nullptr;
  engine::Image* stability = nullptr;
  // By vehicle index (set from the figures by the garage generator).
  std::vector<float> speedFills, powerFills, accelerationFills, stabilityFills;

  // After the garage's own frame, which may have browsed.
  void lateUpdate() override;
};

}  // namespace game
