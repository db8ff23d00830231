/*
 * Describes the ground by looking up the HeightField on the collider's own object at each call of
 * shape().
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/assets/HeightField.h"
#include "engine/scene/GameObject.h"

TREKMOOR_REGISTER(engine::TerrainCollider, "TerrainCollider", t) {
  t.base<engine::Collider>();
}

namespace engine {

ShapeDesc TerrainCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Terrain;
  d.terrain = gameObject().getComponent<HeightField>();
  return d;
}

}  // namespace engine
