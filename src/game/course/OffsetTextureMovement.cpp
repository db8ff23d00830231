/*
 * Derives the offset from total game time instead of adding a step per frame, so no error builds
 * up: at 10 s and speed 0.04 it is 0.4.
 */
#include "game/course/OffsetTextureMovement.h"

#include "engine/core/Clock.h"
#include "engine/render/MeshRenderer.h"

TREKMOOR_REGISTER(game::OffsetTextureMovement, "OffsetTextureMovement", t) {
  t.readOnly("scrollSpeed", &game::OffsetTextureMovement::scrollSpeed);
}

namespace game {

void OffsetTextureMovement::start() {
  rend = getComponent<engine::MeshRenderer>();
}

void OffsetTextureMovement::update() {
  if (rend) rend->material().textureOffset = {static_cast<float>(engine::Time::time()) * scrollSpeed, 0};
}

}  // namespace game
