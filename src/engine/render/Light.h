#pragma once
// The sun: a directional light shining along the object's +z, with the soft
// sky and ground light that fills the shadows. The first active Light of a
// scene lights it; without one, a default sun does.
#include "engine/scene/Reflection.h"

namespace engine {

class Scene;

class Light : public Component {
  TREKMOOR_REFLECT(Light)
 public:
  static Light* main(const Scene& scene);

  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.1f;
  Color ambientSky{0.42f, 0.47f, 0.55f, 1};
  Color ambientGround{0.28f, 0.26f, 0.22f, 1};
  bool shadows = true;
  float shadowStrength = 0.75f;  // 0: no darkening .. 1: only ambient light in shadow
};

}  // namespace engine
