/*
 * Answers a contact with the ground by a timed warning and then the level's failure, through the
 * panels of gps.
 */
#include "game/legacy/BoxFalling.h"

#include "engine/core/Clock.h"
#include "engine/physics/Collision.h"
#include "game/legacy/GamePlayScript.h"

TREKMOOR_REGISTER(game::BoxFalling, "BoxFalling", t) {
  t.FIELD(gps);
  t.FIELD(Warnig_text);
}

namespace game {

void BoxFalling::onCollisionEnter(const engine::Collision& collision) {
  if (collision.compareTag("earth")) startCoroutine(fall());
}

engine::Task BoxFalling::fall() {
  Warnig_text->setActive(true);
  co_await engine::WaitForSeconds{2};
  Warnig_text->setActive(false);
  co_await engine::WaitForSeconds{1};
  engine::Time::setTimeScale(0);
  // Show_LevelFailPanal() hides the gameplay panel too, so the order of these two calls does not
  // matter.
  gps->Hide_GamePlayPanal();
  gps->Show_LevelFailPanal();
}

}  // namespace game
