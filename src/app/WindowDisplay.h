#pragma once
// The settings screen's display choices applied to the game's window and
// its 3D view's detail.
#include "engine/render/GlRenderer.h"
#include "engine/runtime/Window.h"
#include "platform/settings/DisplayControl.h"

namespace app {

class WindowDisplay : public platform::DisplayControl {
 public:
  // Draws with `graphics` from the start.
  WindowDisplay(engine::Window& window, engine::GlRenderer& renderer, platform::Graphics graphics);
  platform::DisplayMode mode() const override;
  void apply(const platform::DisplayMode& mode) override;

  // The detail a choice draws with on this renderer's driver.
  static engine::GlRenderer::Detail detailOf(platform::Graphics graphics, bool softwareDriver);

 private:
  engine::Window& window_;
  engine::GlRenderer& renderer_;
  platform::Graphics graphics_;
};

}  // namespace app
