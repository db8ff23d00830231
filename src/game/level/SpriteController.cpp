#include "game/level/SpriteController.h"

TREKMOOR_REGISTER(game::SpriteController, "SpriteController", t) {
  t.field("img", &game::SpriteController::img);
  t.field("announce", &game::SpriteController::announce);
}
