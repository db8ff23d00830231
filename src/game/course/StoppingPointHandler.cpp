/*
 * Turns the follower and its wheels off on each physics step of the player's stay, and back on
 * from a delayed coroutine started on exit. The entered flag also holds followers other than wph.
 */
#include "game/course/StoppingPointHandler.h"

#include "engine/physics/Collider.h"
#include "game/course/HeliFanRotation.h"
#include "game/course/WayPointHandler.h"

TREKMOOR_REGISTER(game::StoppingPointHandler, "StoppingPointHandler", t) {
  t.FIELD(wph);
  t.FIELD(entered);
  t.FIELD(wheelRot);
}

namespace game {

void StoppingPointHandler::start() {
  registerInstance(this);
  entered = false;
}

void StoppingPointHandler::onTriggerStay(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  entered = true;
  WheelRotationEnableDisable(false);
  if (wph) wph->setEnabled(false);
}

void StoppingPointHandler::onTriggerExit(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  // The flag clears at once, while wph and the wheels stay disabled until the delay has passed.
  entered = false;
  startCoroutine(MovingSpeed());
}

void StoppingPointHandler::WheelRotationEnableDisable(bool wheelState) {
  for (HeliFanRotation* wheel : wheelRot)
    if (wheel) wheel->setEnabled(wheelState);
}

engine::Task StoppingPointHandler::MovingSpeed() {
  co_await engine::WaitForSeconds{kReleaseDelay};
  if (wph) wph->setEnabled(true);
  WheelRotationEnableDisable(true);
}

}  // namespace game
