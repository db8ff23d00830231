/*
 * Losing the focus clicks the object's Button directly, without any pointer state, unless it is
 * missing, disabled, not interactable or inactive.
 */
#include "engine/ui/FocusLossPress.h"

#include "engine/ui/Widgets.h"

TREKMOOR_REGISTER(engine::FocusLossPress, "FocusLossPress", t) {}

namespace engine {

void FocusLossPress::onApplicationFocus(bool focused) {
  if (focused) return;
  auto* b = gameObject().getComponent<Button>();
  if (b && b->enabled() && b->interactable() && gameObject().activeInHierarchy()) b->click();
}

}  // namespace engine
