/*
 * Exposes the announcement picture and sprites to the reflection system.
 */
#include "game/level/SpriteController.h"

TREKMOOR_REGISTER(game::SpriteController, "SpriteController", t) {
  t.FIELD(img);
  t.FIELD(announce);
}
