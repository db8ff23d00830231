#pragma once
// Fixed ground of triangles: `vertices` in the object's frame and
// `triangles`, three vertex indices each. Like terrain it is left out (with a
// warning) on an object with a moving rigid body.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
  TREKMOOR_REFLECT(MeshCollider)
 public:
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int32_t>& triangles() const { return triangles_; }
  void setMesh(std::vector<Vec3> vertices, std::vector<int32_t> triangles);
  ShapeDesc shape() const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<int32_t> triangles_;
};

}  // namespace engine
