/*
 * Carries display choices to the window and the renderer, and reads them back from the window,
 * except the graphics choice, which is kept here because the renderer knows only the resulting
 * detail.
 */
#include "app/WindowDisplay.h"

namespace app {

WindowDisplay::WindowDisplay(engine::Window& window, engine::GlRenderer& renderer, platform::Graphics graphics)
    : window_(window), renderer_(renderer), graphics_(graphics) {
  renderer_.setDetail(detailOf(graphics_, renderer_.softwareDriver()));
}

platform::DisplayMode WindowDisplay::mode() const {
  engine::WindowSettings s = window_.settings();
  return {s.width, s.height, s.fullscreen, s.vsync, s.frameCap, graphics_};
}

void WindowDisplay::apply(const platform::DisplayMode& m) {
  // Full screen is left before the resize and entered after it, so a switch either way sets the
  // size on a plain window.
  if (window_.fullscreen() && !m.fullscreen) window_.setFullscreen(false);
  window_.setSize(m.width, m.height);
  if (m.fullscreen && !window_.fullscreen()) window_.setFullscreen(true);
  window_.setVsync(m.vsync);
  window_.setFrameCap(m.frameCap);
  graphics_ = m.graphics;
  renderer_.setDetail(detailOf(graphics_, renderer_.softwareDriver()));
}

engine::GlRenderer::Detail WindowDisplay::detailOf(platform::Graphics graphics, bool softwareDriver) {
  using Detail = engine::GlRenderer::Detail;
  switch (graphics) {
    case platform::Graphics::Full: return Detail::Full;
    case platform::Graphics::Light: return Detail::Light;
    case platform::Graphics::Automatic: break;
  }
  // Automatic ends here: light on a software driver, full otherwise.
  return softwareDriver ? Detail::Light : Detail::Full;
}

}  // namespace app
