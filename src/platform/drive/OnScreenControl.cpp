/*
 * Keeps the enabled on-screen controls in one list sorted by id, which active() hands out.
 */
#include "platform/drive/OnScreenControl.h"

#include <algorithm>

#include "engine/ui/UiRect.h"

TREKMOOR_REGISTER(platform::OnScreenControl, "OnScreenControl", t) {}

namespace platform {

namespace {
std::vector<OnScreenControl*>& registry() {
  static std::vector<OnScreenControl*> controls;
  return controls;
}
}  // namespace

// This is the live list, not a copy: enabling or disabling a control while looping over it
// invalidates the iterators.
const std::vector<OnScreenControl*>& OnScreenControl::active() {
  return registry();
}

void OnScreenControl::onEnable() {
  auto& r = registry();
  r.insert(std::upper_bound(r.begin(), r.end(), this, [](auto* a, auto* b) { return a->id() < b->id(); }), this);
}

void OnScreenControl::onDisable() {
  std::erase(registry(), this);
  release();
}

engine::UiBox OnScreenControl::box() const {
  auto* rect = gameObject().getComponent<engine::UiRect>();
  // Without a UiRect the control has a default box.
  return rect ? rect->box() : engine::UiBox{};
}

}  // namespace platform
