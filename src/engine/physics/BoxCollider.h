#pragma once
// A box of `size` metres (before the object's scale) around the centre.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  TREKMOOR_REFLECT(BoxCollider)
 public:
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);
  ShapeDesc shape() const override;

 private:
  Vec3 size_ = Vec3::one();
};

}  // namespace engine
