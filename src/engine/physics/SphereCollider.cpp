/*
 * Describes a ball for physics and reports radius changes through shapeChanged().
 */
#include "engine/physics/SphereCollider.h"

TREKMOOR_REGISTER(engine::SphereCollider, "SphereCollider", t) {
  t.base<engine::Collider>();
  t.field("radius", &engine::SphereCollider::radius_);
}

namespace engine {

void SphereCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

ShapeDesc SphereCollider::shape() const {
  Vec3 s = transform().lossyScale();
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  // Absolute values keep mirrored scales positive: radius 0.5 at scale (1, -3, 2) gives 1.5.
  d.radius = radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return d;
}

}  // namespace engine
