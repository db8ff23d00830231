#include "engine/render/Light.h"

#include "engine/scene/Scene.h"

TREKMOOR_REGISTER(engine::Light, "Light", t) {
  using L = engine::Light;
  t.field("color", &L::color);
  t.field("intensity", &L::intensity);
  t.field("ambientSky", &L::ambientSky);
  t.field("ambientGround", &L::ambientGround);
  t.field("shadows", &L::shadows);
  t.field("shadowStrength", &L::shadowStrength);
}

namespace engine {

Light* Light::main(const Scene& scene) {
  for (Light* l : scene.findObjectsOfType<Light>())
    if (l->enabled()) return l;
  return nullptr;
}

}  // namespace engine
