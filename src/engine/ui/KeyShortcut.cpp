/*
 * Looks an action up in the component's reflected list by exact, case-sensitive match; an empty
 * list answers nothing.
 */
#include "engine/ui/KeyShortcut.h"

#include <algorithm>

TREKMOOR_REGISTER(engine::KeyShortcut, "KeyShortcut", t) { t.field("actions", &engine::KeyShortcut::actions); }

namespace engine {

bool KeyShortcut::answers(const std::string& action) const {
  return std::find(actions.begin(), actions.end(), action) != actions.end();
}

}  // namespace engine
