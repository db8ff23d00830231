/*
 * Filters trigger enters by tag and by whether it has already fired, then switches the listed
 * objects and logs.
 */
#include "engine/physics/TriggerAction.h"

#include "engine/core/Transcript.h"
#include "engine/physics/Collider.h"

TREKMOOR_REGISTER(engine::TriggerAction, "TriggerAction", t) {
  t.field("tag", &engine::TriggerAction::tag_);
  t.field("activate", &engine::TriggerAction::activate_);
  t.field("deactivate", &engine::TriggerAction::deactivate_);
  t.field("log", &engine::TriggerAction::log_);
  t.field("repeat", &engine::TriggerAction::repeat_);
  t.readOnly("fired", &engine::TriggerAction::fired_);
}

namespace engine {

void TriggerAction::onTriggerEnter(Collider& other) {
  // An enter with the wrong tag leaves fired_ unset, so a later match can still fire.
  if ((fired_ && !repeat_) || (!tag_.empty() && !other.compareTag(tag_))) return;
  fired_ = true;
  for (GameObject* o : activate_)
    if (o) o->setActive(true);
  // Runs second, so an object in both lists ends inactive.
  for (GameObject* o : deactivate_)
    if (o) o->setActive(false);
  if (!log_.empty()) Log::write(log_);
}

}  // namespace engine
