#pragma once
// Turns the primary pointer into UI events: a press on a button that is
// released over it clicks it; PointerTargets follow presses and drags.
// A gamepad (or Tab and Return) works the buttons too: the D-pad or the left
// stick moves the focus to the nearest button that way, Tab to the next in
// reading order, and A or Return clicks the focused one. Only buttons of the
// topmost canvas that has any take the focus, so a dialog keeps it.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;
class InputState;
class Button;
class Component;
class GameObject;

class UiEvents {
 public:
  void process(Scene& scene, const InputState& input);
  // The topmost UI object under a point that catches the pointer, if any.
  static GameObject* hit(Scene& scene, Vec2 point);
  void reset();

  // The button with the focus, while it is shown (after the pad or Tab was used).
  Button* focused() const;

 private:
  void navigate(Scene& scene, const InputState& input);

  Handle<Component> pressed_;  // a Button or a PointerTarget component
  Handle<Component> focused_;
  bool focusShown_ = false;
  bool stickCentred_ = true;
};

}  // namespace engine
