/*
 * Uses counter as the index of the current checkpoint: a hit hides that one, steps the index and
 * shows the next. The list moves on in its own order, whichever checkpoint volume was met.
 */
#include "game/course/CheckPointCatcher.h"

#include "engine/physics/Collider.h"
#include "game/course/CheckpointController.h"

TREKMOOR_REGISTER(game::CheckPointCatcher, "CheckPointCatcher", t) {
  t.readOnly("counter", &game::CheckPointCatcher::counter);
}

namespace game {

void CheckPointCatcher::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("checkpoint")) return;
  CheckpointController* course = CheckpointController::Instance();
  if (!course) return;
  auto& list = course->checkPoints;
  // Past the last checkpoint there is nothing left to move on.
  if (counter >= static_cast<int32_t>(list.size())) return;
  if (list[counter]) list[counter]->setActive(false);
  ++counter;
  // After the last one the counter equals the list's size, so it must not be used as an index.
  if (counter != static_cast<int32_t>(list.size()) && list[counter]) list[counter]->setActive(true);
}

}  // namespace game
