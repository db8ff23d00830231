/*
 * Holds a triangle mesh and describes it to the physics world by pointer; the indices are checked
 * when the world makes the shape.
 */
#include "engine/physics/MeshCollider.h"

TREKMOOR_REGISTER(engine::MeshCollider, "MeshCollider", t) {
  t.base<engine::Collider>();
  t.field("vertices", &engine::MeshCollider::vertices_);
  t.field("triangles", &engine::MeshCollider::triangles_);
}

namespace engine {

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int32_t> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  shapeChanged();
}

ShapeDesc MeshCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Mesh;
  d.scale = transform().lossyScale();
  // These point into the component, so the description must not outlive it.
  d.vertices = &vertices_;
  d.triangles = &triangles_;
  return d;
}

}  // namespace engine
