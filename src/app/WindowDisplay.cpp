#include "app/WindowDisplay.h"

namespace app {

platform::DisplayMode WindowDisplay::mode() const {
  engine::WindowSettings s = window_.settings();
  return {s.width, s.height, s.fullscreen, s.vsync, s.frameCap};
}

void WindowDisplay::apply(const platform::DisplayMode& m) {
  if (window_.fullscreen() && !m.fullscreen) window_.setFullscreen(false);
  window_.setSize(m.width, m.height);
  if (m.fullscreen && !window_.fullscreen()) window_.setFullscreen(true);
  window_.setVsync(m.vsync);
  window_.setFrameCap(m.frameCap);
}

}  // namespace app
