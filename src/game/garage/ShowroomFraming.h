#pragma once
// Frames the showroom alike on every shape of screen. The camera's field of
// view is vertical, so on a screen narrower than 16:9 (4:3) the vehicle
// would fill more of the width and run into the garage's browse arrows and
// stats; there the view keeps the width a 16:9 screen shows instead. Wider
// screens keep the height and show more floor at the sides.
#include "engine/scene/Reflection.h"

namespace game {

class ShowroomFraming : public engine::Component {
  TREKMOOR_REFLECT(ShowroomFraming)
 public:
  float fieldOfView = 50;  // vertical degrees at 16:9 and wider

  // Before drawing, after any change of the window's size this frame.
  void lateUpdate() override;

  // The vertical field of view that shows what `fieldOfView` shows at 16:9, on a screen of this aspect.
  static float verticalFor(float fieldOfView, float aspect);
};

}  // namespace game
