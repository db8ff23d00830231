/*
 * Show leaves at most one listed object active and records its index in shown_, or -1 for none;
 * Hide is Show with an index that matches no entry.
 */
#include "engine/ui/ObjectSwitch.h"

TREKMOOR_REGISTER(engine::ObjectSwitch, "ObjectSwitch", t) {
  t.field("objects", &engine::ObjectSwitch::objects_);
  t.readOnly("shown", &engine::ObjectSwitch::shown_);
  t.handler("Show", &engine::ObjectSwitch::Show);
  t.handler("Hide", &engine::ObjectSwitch::Hide);
}

namespace engine {

void ObjectSwitch::Show(int32_t index) {
  // Hide first, so the shown object's enabling sees the others gone.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i] && static_cast<int32_t>(i) != index) objects_[i]->setActive(false);
  // A null entry counts as nothing shown: with 3 entries, Show(3) hides all three and stores -1.
  if (index >= 0 && index < static_cast<int32_t>(objects_.size()) && objects_[static_cast<size_t>(index)]) {
    objects_[static_cast<size_t>(index)]->setActive(true);
    shown_ = index;
  } else {
    shown_ = -1;
  }
}

void ObjectSwitch::Hide() { Show(-1); }

}  // namespace engine
