/*
 * Makes `check` callable by name, so a scene's button binding can reach it.
 */
#include "game/course/gift.h"

#include "engine/core/Transcript.h"

TREKMOOR_REGISTER(game::gift, "gift", t) {
  t.handler("check", &game::gift::check);
}

namespace game {

void gift::check() {
  engine::Log::write("click ha ");
}

}  // namespace game
