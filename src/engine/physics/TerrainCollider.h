#pragma once
// The ground of the Terrain on the same object, as a heightfield. Terrain is
// fixed ground: on an object with a moving rigid body it is left out (with
// a warning).
#include "engine/physics/Collider.h"

namespace engine {

class TerrainCollider : public Collider {
  TREKMOOR_REFLECT(TerrainCollider)
 public:
  ShapeDesc shape() const override;
};

}  // namespace engine
