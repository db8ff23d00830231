#pragma once
// Draws one shape or static mesh with a material. Sizes are full extents in
// metres, scaled further by the object's transform:
//   Box (x, y, z), Plane (x by z, facing up), Cylinder and Capsule (diameter x,
//   height y, upright), Sphere (diameters), Mesh (a model's metres times size,
//   or, without a model, the MeshSource or InstanceScatter component of the
//   same object).
#include "engine/assets/Model.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

class InstanceScatter;
class MeshSource;

class MeshRenderer : public Renderer {
  TREKMOOR_REFLECT(MeshRenderer)
 public:
  enum class Shape { Box, Cylinder, Sphere, Plane, Capsule, Mesh };

  Kind kind() const override { return Kind::Mesh; }
  Bounds worldBounds() const override;
  Bounds localBounds() const;

  Shape shape() const { return shape_; }
  void setShape(Shape s) { shape_ = s; }
  Vec3 size() const { return size_; }
  void setSize(Vec3 s) { size_ = s; }
  Vec3 center() const { return center_; }  // offset of the shape from the object
  void setCenter(Vec3 c) { center_ = c; }
  Model* model() const { return model_; }
  void setModel(Model* m) { model_ = m; }
  const MeshSource* meshSource() const;
  const InstanceScatter* scatter() const;
  bool castShadows() const { return castShadows_; }
  void setCastShadows(bool on) { castShadows_ = on; }

  Material& material() { return material_; }
  const Material& material() const { return material_; }

 private:
  Shape shape_ = Shape::Box;
  Vec3 size_ = Vec3::one();
  Vec3 center_{};
  Model* model_ = nullptr;
  Material material_;
  bool castShadows_ = true;
};

}  // namespace engine
