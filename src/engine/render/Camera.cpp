#include "engine/render/Camera.h"

#include "engine/scene/Scene.h"

TREKMOOR_REGISTER(engine::Camera, "Camera", t) {
  using C = engine::Camera;
  t.field("fieldOfView", &C::fieldOfView);
  t.field("nearClip", &C::nearClip);
  t.field("farClip", &C::farClip);
  t.field("depth", &C::depth);
  t.enumField("clear", &C::clear, {"Sky", "Color"});
  t.field("backgroundColor", &C::backgroundColor);
  t.field("skyTop", &C::skyTop);
  t.field("skyHorizon", &C::skyHorizon);
  t.field("fogColor", &C::fogColor);
  t.field("fogStart", &C::fogStart);
  t.field("fogEnd", &C::fogEnd);
}

namespace engine {

Camera* Camera::drawing(const Scene& scene) {
  Camera* best = nullptr;
  for (Camera* c : scene.findObjectsOfType<Camera>())
    if (c->enabled() && (!best || c->depth > best->depth)) best = c;
  return best;
}

}  // namespace engine
