#pragma once
// Draws the scene's UI over the 3D view: every canvas (higher order on top),
// each object's image and text in the 1920 x 1080 reference layout scaled to
// the window's height, with the transforms' scale and turn (tweens), button
// looks (hover, pressed, disabled, focused), sliders and shine sweeps. Dear
// ImGui's draw lists and font atlas do the drawing; its widgets are not used.
//
// Widgets without a sprite still look finished: images are rounded panels,
// buttons get a lip, a gloss and a shadow, text a soft shadow.
#include <memory>
#include <string>

#include "engine/render/ScreenCover.h"

namespace engine {

class Scene;
class UiEvents;
class InputState;
class TextureCache;
class UiFonts;

class UiPainter {
 public:
  // Takes the fonts started earlier (UiFonts::start), waiting for them if need be.
  static std::unique_ptr<UiPainter> create(TextureCache& textures, std::unique_ptr<UiFonts> fonts, std::string& error);
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // Builds the draw lists (CPU only). `realTime` paces the focus ring's pulse.
  void prepare(Scene& scene, const UiEvents& events, const InputState& input, int width, int height,
               double realTime);
  void submit();  // the GL calls
  // What the prepared UI paints opaque, for the 3D view to leave unshaded.
  const ScreenCover& cover() const;

 private:
  struct Impl;
  explicit UiPainter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
