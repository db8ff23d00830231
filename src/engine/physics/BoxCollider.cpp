/*
 * Describes a box to the physics code by its scaled half extents, and reports each setSize through
 * shapeChanged.
 */
#include "engine/physics/BoxCollider.h"

TREKMOOR_REGISTER(engine::BoxCollider, "BoxCollider", t) {
  t.base<engine::Collider>();
  t.field("size", &engine::BoxCollider::size_);
}

namespace engine {

void BoxCollider::setSize(Vec3 s) {
  size_ = s;
  shapeChanged();
}

ShapeDesc BoxCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  // A size of 2 at scale 3 gives a half extent of 3.
  d.halfExtents = scale(size_, transform().lossyScale()) * 0.5f;
  return d;
}

}  // namespace engine
