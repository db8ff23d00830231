#pragma once
// Base of the on-screen driving controls: UI components (inside a Canvas,
// with a UiRect and a Graphic to catch the pointer) that follow the engine's
// primary pointer, so a click, a touch or a scripted "pointer down" drives
// them alike. While active each adds its part to the player's input.
#include <vector>

#include "engine/scene/Reflection.h"
#include "engine/ui/Widgets.h"
#include "platform/drive/DriveInput.h"

namespace platform {

class OnScreenControl : public engine::Component, public engine::PointerTarget {
  TREKMOOR_REFLECT(OnScreenControl)
 public:
  virtual void contribute(DriveInput& in) const = 0;
  // The controls now active, in scene order.
  static const std::vector<OnScreenControl*>& active();

  void onEnable() override;
  void onDisable() override;
  void pointerDown(engine::Vec2) override {}
  void pointerDrag(engine::Vec2) override {}
  void pointerUp(engine::Vec2) override {}

 protected:
  // Subclasses drop their touch when they are hidden.
  virtual void release() {}
  engine::UiBox box() const;
};

}  // namespace platform
