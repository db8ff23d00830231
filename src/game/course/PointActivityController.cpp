/*
 * Adds up physics time while the player's colliders are inside, and completes the level once when
 * the total reaches the hold time.
 */
#include "game/course/PointActivityController.h"

#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "game/level/LevelController.h"

TREKMOOR_REGISTER(game::PointActivityController, "PointActivityController", t) {
  using P = game::PointActivityController;
  t.FIELD(ProgressSlider);
  t.FIELD(isEnter);
  t.readOnly("counter", &P::counter);
}

namespace game {

void PointActivityController::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  // The slider alone is zeroed; counter stays, and the next stay step writes it back, so another
  // collider arriving midway loses no held time.
  if (ProgressSlider) ProgressSlider->setValue(0);
  showSlider(true);
}

void PointActivityController::onTriggerStay(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  showSlider(true);
  // Each of the vehicle's colliders inside adds its own step.
  counter += engine::Time::fixedDeltaTime();
  if (ProgressSlider) ProgressSlider->setValue(counter);
  if (counter >= kHoldSeconds && !isEnter) {
    // Set before the call, since stay steps keep coming while the vehicle remains inside.
    isEnter = true;
    if (LevelController* level = LevelController::Instance()) level->LevelCompleted();
  }
}

void PointActivityController::onTriggerExit(engine::Collider&) {
  counter = 0;
  showSlider(false);
}

void PointActivityController::showSlider(bool on) {
  if (ProgressSlider) ProgressSlider->gameObject().setActive(on);
}

}  // namespace game
