#include "game/course/GizmosWayPointShower.h"

TREKMOOR_REGISTER(game::GizmosWayPointShower, "GizmosWayPointShower", t) {
  t.base<engine::GizmoSource>();
  t.FIELD(GizmosColor);
}

namespace game {

void GizmosWayPointShower::drawGizmos(std::vector<engine::GizmoShape>& out) const {
  using Shape = engine::GizmoShape;
  const auto& points = transform().children();
  size_t n = points.size();
  // A line takes the colour current when it is drawn: that of the marker before it.
  engine::Color previous;
  for (size_t i = 0; i < n; ++i) {
    engine::Vec3 at = points[i]->position();
    if (i > 0) out.push_back({Shape::Kind::Line, points[i - 1]->position(), at, 1, previous});
    bool end = i == 0 || i == n - 1;
    previous = i == 0 ? engine::Color::cyan() : i == n - 1 ? engine::Color::green() : GizmosColor;
    out.push_back({end ? Shape::Kind::Sphere : Shape::Kind::Cube, at, {}, 1, previous});
  }
}

}  // namespace game
