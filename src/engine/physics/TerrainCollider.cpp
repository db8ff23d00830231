#include "engine/physics/TerrainCollider.h"

#include "engine/terrain/Terrain.h"

TREKMOOR_REGISTER(engine::TerrainCollider, "TerrainCollider", t) {
  t.base<engine::Collider>();
}

namespace engine {

ShapeDesc TerrainCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Terrain;
  d.terrain = gameObject().getComponent<Terrain>();
  return d;
}

}  // namespace engine
