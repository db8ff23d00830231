#pragma once
// UI that platform services build in code (ad overlays, the reward calendar)
// from the engine's widgets, so the renderer draws it like any scene UI and
// scripts press its buttons by path.
#include <string>

#include "engine/ui/Widgets.h"

namespace engine {
class Scene;
}

namespace platform {

class UiBuilder {
 public:
  // A root canvas spanning the screen; a higher order draws and takes clicks on top.
  static engine::GameObject* canvas(engine::Scene& scene, const std::string& name, int32_t order);
  // A child box laid out as UiRect does (anchors, pivot, offset and size).
  static engine::GameObject* box(engine::GameObject& parent, const std::string& name, engine::Vec2 anchorMin,
                                 engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size);
  // A box of the given size centred at an offset from the parent's centre.
  static engine::GameObject* centred(engine::GameObject& parent, const std::string& name, engine::Vec2 position,
                                     engine::Vec2 size);
  static engine::Image* image(engine::GameObject& o, engine::Color color, const std::string& sprite = "");
  // A label; it lets clicks through to what lies under it.
  static engine::Text* text(engine::GameObject& o, const std::string& text, float size, engine::Color color);
  // A dialog over the whole screen on `root` (which gets a canvas at `order`):
  // "Panel", a shade over what lies under it (returned in `panel`), and in it
  // the dialog's "Box" of the given size and offset (returned), titled.
  static engine::GameObject* dialog(engine::GameObject& root, int32_t order, engine::Vec2 position, engine::Vec2 size,
                                    const std::string& title, engine::GameObject*& panel);
  // A button on `o` that calls a registered handler of `target`.
  static engine::Button* button(engine::GameObject& o, engine::Component& target, const std::string& handler,
                                int32_t arg = 0);
};

}  // namespace platform
