#pragma once
// The settings screen's display choices applied to the game's window.
#include "engine/runtime/Window.h"
#include "platform/settings/DisplayControl.h"

namespace app {

class WindowDisplay : public platform::DisplayControl {
 public:
  explicit WindowDisplay(engine::Window& window) : window_(window) {}
  platform::DisplayMode mode() const override;
  void apply(const platform::DisplayMode& mode) override;

 private:
  engine::Window& window_;
};

}  // namespace app
