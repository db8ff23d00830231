/*
 * Describes a capsule to the physics code with the object's scale worked into its radius and
 * height; setDimensions stores all three values before it reports the change once.
 */
#include "engine/physics/CapsuleCollider.h"

TREKMOOR_REGISTER(engine::CapsuleCollider, "CapsuleCollider", t) {
  t.base<engine::Collider>();
  t.field("radius", &engine::CapsuleCollider::radius_);
  t.field("height", &engine::CapsuleCollider::height_);
  // The names must follow the order of Axis.
  t.enumField("direction", &engine::CapsuleCollider::direction_, {"X", "Y", "Z"});
}

namespace engine {

void CapsuleCollider::setDimensions(float radius, float height, Axis direction) {
  radius_ = radius;
  height_ = height;
  direction_ = direction;
  shapeChanged();
}

ShapeDesc CapsuleCollider::shape() const {
  Vec3 s = transform().lossyScale();
  // Absolute values, so a mirrored object doesn't get a negative radius or height.
  float axes[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  int axis = static_cast<int>(direction_);
  float across = 0;
  // The cross-section stays round, so the larger scale across the axis counts. Along Y with scale
  // (1, 2, 3), radius 0.5 becomes 1.5 and height 2 becomes 4.
  for (int i = 0; i < 3; ++i)
    if (i != axis) across = std::max(across, axes[i]);
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.axis = axis;
  d.radius = radius_ * across;
  d.height = height_ * axes[axis];
  return d;
}

}  // namespace engine
