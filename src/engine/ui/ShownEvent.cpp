/*
 * Each enabling of the component fires the bound handlers in list order.
 */
#include "engine/ui/ShownEvent.h"

TREKMOOR_REGISTER(engine::ShownEvent, "ShownEvent", t) {
  t.field("onShown", &engine::ShownEvent::onShown_);
}

namespace engine {

void ShownEvent::onEnable() {
  for (const HandlerBinding& b : onShown_) b.fire();
}

}  // namespace engine
