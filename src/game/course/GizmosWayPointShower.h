#pragma once
// A debug drawing of the waypoint chain under this object: a line from each
// waypoint to the next (the closing leg is not drawn), a cyan sphere on the
// first, a green one on the last and a cube in `GizmosColor` on each one in
// between. Off unless the scene sets showGizmos.
#include "engine/render/GizmoSource.h"

namespace game {

class GizmosWayPointShower : public engine::GizmoSource {
  TREKMOOR_REFLECT(GizmosWayPointShower)
 public:
  engine::Color GizmosColor = engine::Color::white();

  void drawGizmos(std::vector<engine::GizmoShape>& out) const override;
};

}  // namespace game
