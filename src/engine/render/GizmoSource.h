#pragma once
// Debug drawing of a component: plain markers (lines, spheres, cubes) that
// the window's renderer draws unlit over nothing else, only while `showGizmos`
// is on. They are off unless a scene turns them on, and no game rule reads
// them.
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {

struct GizmoShape {
  enum class Kind { Line, Sphere, Cube };
  Kind kind = Kind::Line;
  Vec3 from{};     // a line's start, a sphere's or cube's centre
  Vec3 to{};       // a line's end
  float size = 1;  // a sphere's radius, a cube's edge
  Color color = Color::white();
  bool operator==(const GizmoShape&) const = default;
};

class GizmoSource : public Component {
  TREKMOOR_REFLECT(GizmoSource)
 public:
  bool showGizmos = false;
  virtual void drawGizmos(std::vector<GizmoShape>& out) const = 0;
};

}  // namespace engine
