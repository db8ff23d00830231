/*
 * Registers the fields of a drawn shape and works out what it draws and how large it is. For shape
 * Mesh a model comes first, then a MeshSource on the same object, then an InstanceScatter.
 * localBounds() follows that order, and worldBounds() carries its result into the world.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/MeshSource.h"
#include "engine/render/InstanceScatter.h"

TREKMOOR_REGISTER(engine::MeshRenderer, "MeshRenderer", t) {
  using M = engine::MeshRenderer;
  using Mat = engine::Material;
  t.base<engine::Renderer>();
  t.enumField("shape", &M::shape_, {"Box", "Cylinder", "Sphere", "Plane", "Capsule", "Mesh"});
  t.field("size", &M::size_);
  t.field("center", &M::center_);
  t.field("model", &M::model_);
  t.field("castShadows", &M::castShadows_);
  // Material members are registered through material_, so they appear as fields of the renderer
  // itself.
  t.field("color", &M::material_, &Mat::color);
  t.field("texture", &M::material_, &Mat::texture);
  t.field("textureScale", &M::material_, &Mat::textureScale);
  t.field("textureOffset", &M::material_, &Mat::textureOffset);
  t.field("transparent", &M::material_, &Mat::transparent);
  t.field("singleLayer", &M::material_, &Mat::singleLayer);
  t.field("unlit", &M::material_, &Mat::unlit);
  t.field("smoothness", &M::material_, &Mat::smoothness);
  t.field("overlayTexture", &M::material_, &Mat::overlayTexture);
  t.field("overlayColor", &M::material_, &Mat::overlayColor);
}

namespace engine {

const MeshSource* MeshRenderer::meshSource() const {
  if (shape_ != Shape::Mesh || model_) return nullptr;
  for (const auto& c : gameObject().components())
    if (auto* s = dynamic_cast<const MeshSource*>(c.get())) return s;
  return nullptr;
}

const InstanceScatter* MeshRenderer::scatter() const {
  if (shape_ != Shape::Mesh || model_) return nullptr;
  return gameObject().getComponent<InstanceScatter>();
}

Bounds MeshRenderer::localBounds() const {
  Bounds b;
  if (shape_ == Shape::Mesh) {
    Bounds source;
    if (model_) source = model_->bounds();
    else if (const MeshSource* s = meshSource()) source = s->meshBounds();
    else if (const InstanceScatter* s = scatter()) source = s->bounds();
    // An empty source must stay empty: adding its corners would give a box to something that draws
    // nothing.
    if (source.empty) return b;
    // Here size_ is a factor, not an extent: a source from y 0 to 2 with size 3 and center 1 spans
    // 1 to 7.
    b.encapsulate(center_ + scale(source.min, size_));
    b.encapsulate(center_ + scale(source.max, size_));
    return b;
  }
  Vec3 h = size_ * 0.5f;
  // A plane is flat, so its y size is ignored.
  if (shape_ == Shape::Plane) h.y = 0;
  b.encapsulate(center_ - h);
  b.encapsulate(center_ + h);
  return b;
}

Bounds MeshRenderer::worldBounds() const { return toWorld(localBounds()); }

}  // namespace engine
