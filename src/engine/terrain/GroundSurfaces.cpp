/*
 * Answers which surface and tint the ground has at a point by testing it against circles held in
 * parallel lists. Surface lookups scan from the last circle back and stop at the first hit, while
 * tints blend from first to last, so later circles prevail in both.
 */
#include "engine/terrain/GroundSurfaces.h"

#include <algorithm>
#include <cmath>

#include "engine/terrain/Terrain.h"

TREKMOOR_REGISTER(engine::GroundSurfaces, "GroundSurfaces", t) {
  using G = engine::GroundSurfaces;
  t.field("ground", &G::ground);
  t.field("road", &G::road);
  t.field("areas", &G::areas);
  t.field("areaSurfaces", &G::areaSurfaces);
  t.field("areaTints", &G::areaTints);
  t.field("roadAreas", &G::roadAreas);
}

namespace engine {

const std::string& GroundSurfaces::areaSurfaceAt(float x, float z) const {
  // An area without a matching surface entry is ignored, hence the shorter length.
  for (size_t i = std::min(areas.size(), areaSurfaces.size()); i-- > 0;) {
    const Vec3& a = areas[i];
    if (std::hypot(x - a.x, z - a.y) <= a.z) return areaSurfaces[i];
  }
  return ground;
}

bool GroundSurfaces::overRoad(size_t i) const {
  // Adding instead of subtracting avoids unsigned wrap when roadAreas exceeds the list. With 5
  // areas and roadAreas 2, areas 3 and 4 qualify.
  return i + static_cast<size_t>(std::max(roadAreas, 0)) >= areas.size();
}

const std::string& GroundSurfaces::surfaceAt(float worldX, float worldZ) const {
  Vec3 corner = transform().position();
  float x = worldX - corner.x, z = worldZ - corner.z;
  if (const Terrain* t = gameObject().getComponent<Terrain>(); t && t->onRoad(worldX, worldZ)) {
    for (size_t i = std::min(areas.size(), areaSurfaces.size()); i-- > 0 && overRoad(i);)
      if (std::hypot(x - areas[i].x, z - areas[i].y) <= areas[i].z) return areaSurfaces[i];
    return road;
  }
  return areaSurfaceAt(x, z);
}

Color GroundSurfaces::tintAt(float x, float z) const {
  Color c = Color::white();
  for (size_t i = 0; i < std::min(areas.size(), areaTints.size()); ++i) {
    const Vec3& a = areas[i];
    float d = std::hypot(x - a.x, z - a.y);
    if (a.z <= 0 || d >= a.z) continue;
    // Radius 9 at distance 7 gives 2 / 3, which the next line eases to about 0.74.
    float w = std::clamp((a.z - d) / (a.z / 3), 0.0f, 1.0f);
    w = w * w * (3 - 2 * w);
    const Color& t = areaTints[i];
    c = {c.r + (t.r - c.r) * w, c.g + (t.g - c.g) * w, c.b + (t.b - c.b) * w, 1};
  }
  return c;
}

}  // namespace engine
