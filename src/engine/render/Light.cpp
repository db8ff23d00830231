/*
 * Registers the sun's fields and picks the first enabled Light the scene lists; callers must
 * handle null when none is enabled.
 */
#include "engine/render/Light.h"

#include "engine/scene/Scene.h"

TREKMOOR_REGISTER(engine::Light, "Light", t) {
  t.FIELD(color);
  t.FIELD(intensity);
  t.FIELD(ambientSky);
  t.FIELD(ambientGround);
  t.FIELD(shadows);
  t.FIELD(shadowStrength);
}

namespace engine {

Light* Light::main(const Scene& scene) {
  for (Light* l : scene.findObjectsOfType<Light>())
    if (l->enabled()) return l;
  return nullptr;
}

}  // namespace engine
