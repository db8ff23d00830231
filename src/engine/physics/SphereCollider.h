#pragma once
// A ball around the centre; the object's largest scale stretches its radius.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  TREKMOOR_REFLECT(SphereCollider)
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  ShapeDesc shape() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
