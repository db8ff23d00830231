#pragma once
// A view of the scene from the object's position, looking along its +z.
// Of the active cameras, the one with the highest depth draws (the first in
// scene order on a tie). Behind the world it shows a sky (a gradient from
// the horizon up, with the sun) or a plain colour; distance fog fades far
// things into fogColor between fogStart and fogEnd metres (none when
// fogEnd <= fogStart).
#include "engine/scene/Reflection.h"

namespace engine {

class Scene;

class Camera : public Component {
  TREKMOOR_REFLECT(Camera)
 public:
  enum class Clear { Sky, Color };

  // The camera that draws the scene, if any.
  static Camera* drawing(const Scene& scene);

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1500;
  int32_t depth = 0;
  Clear clear = Clear::Sky;
  Color backgroundColor{0.18f, 0.2f, 0.24f, 1};
  Color skyTop{0.27f, 0.5f, 0.82f, 1};
  Color skyHorizon{0.8f, 0.88f, 0.94f, 1};
  Color fogColor{0.78f, 0.85f, 0.9f, 1};
  float fogStart = 120;
  float fogEnd = 900;
};

}  // namespace engine
