#pragma once
// How the chase camera frames this vehicle: `distance` metres behind it,
// `height` metres above it, looking down `pitch` degrees at rest. A tall
// vehicle needs the camera higher and tilted further down, or its own body
// hides the road ahead. The chase camera takes these up whenever it starts
// following the vehicle.
#include "engine/scene/Reflection.h"

namespace platform {

class ChaseView : public engine::Component {
  TREKMOOR_REFLECT(ChaseView)
 public:
  float distance = 6;
  float height = 2.5f;
  float pitch = 10;  // degrees below the horizontal

  // The height above the vehicle's origin the camera looks at, so that at
  // rest it looks down by `pitch`.
  float lookHeight() const;
};

}  // namespace platform
