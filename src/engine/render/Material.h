#pragma once
// How a mesh's surface looks. Game code may change it at run time (water
// scrolls its texture by writing textureOffset every frame).
#include "engine/assets/Sprite.h"
#include "engine/core/Math.h"

namespace engine {

struct Material {
  Color color = Color::white();
  Sprite* texture = nullptr;  // a picture or generated texture of the sprite manifest; none: plain colour
  Vec2 textureScale{1, 1};    // repeats of the texture across the surface
  Vec2 textureOffset{};       // shift of the texture, in repeats
  bool transparent = false;   // blended over what is behind it (water, glass)
  // Transparent, yet only its nearest surface shows: a see-through solid
  // (a ghost) rather than every layer of the model blended one over another.
  bool singleLayer = false;
  bool unlit = false;         // shows its colour as is, without light or shadow (glowing markers)
  float smoothness = 0.15f;   // 0 matte .. 1 glossy
  // A second surface blended in where the mesh's own mask says (the road strip of a terrain).
  Sprite* overlayTexture = nullptr;
  Color overlayColor = Color::white();
};

}  // namespace engine
