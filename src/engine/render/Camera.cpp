/*
 * Registers the camera's settings and picks the camera that draws by scanning the scene at each
 * call.
 */
#include "engine/render/Camera.h"

#include "engine/scene/Scene.h"

TREKMOOR_REGISTER(engine::Camera, "Camera", t) {
  using C = engine::Camera;
  t.FIELD(fieldOfView);
  t.FIELD(nearClip);
  t.FIELD(farClip);
  t.FIELD(depth);
  t.enumField("clear", &C::clear, {"Sky", "Color"});
  t.FIELD(backgroundColor);
  t.FIELD(skyTop);
  t.FIELD(skyHorizon);
  t.FIELD(fogColor);
  t.FIELD(fogStart);
  t.FIELD(fogEnd);
}

namespace engine {

Camera* Camera::drawing(const Scene& scene) {
  Camera* best = nullptr;
  // The strict comparison keeps the earlier camera on a tie: depths 0, 2, 2 choose the second.
  // Null when none is enabled.
  for (Camera* c : scene.findObjectsOfType<Camera>())
    if (c->enabled() && (!best || c->depth > best->depth)) best = c;
  return best;
}

}  // namespace engine
