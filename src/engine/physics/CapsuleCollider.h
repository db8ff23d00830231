#pragma once
// A capsule around the centre: `height` metres from end to end (caps
// included) along the object's X, Y or Z axis, `radius` metres thick.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  TREKMOOR_REFLECT(CapsuleCollider)
 public:
  enum class Axis { X, Y, Z };
  float radius() const { return radius_; }
  float height() const { return height_; }
  Axis direction() const { return direction_; }
  void setDimensions(float radius, float height, Axis direction);
  ShapeDesc shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  Axis direction_ = Axis::Y;
};

}  // namespace engine
