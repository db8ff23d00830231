#pragma once
// Turns the primary pointer into UI events: a press on a button that is
// released over it clicks it; PointerTargets follow presses and drags.
// A gamepad (or Tab and Return) works the buttons too: the D-pad or the left
// stick moves the focus to the nearest button that way, Tab to the next in
// reading order, and A, Return or Space ("confirm") clicks the focused one,
// or the screen's default button while no focus is shown. Only buttons of the
// topmost canvas that has any take the focus, and of those only the ones
// drawn after the last backdrop covering the whole screen, so a dialog keeps
// it. KeyShortcut buttons answer their actions; KeyFocusOff hands the keys
// to the game.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;
class InputState;
class InputBindings;
class Button;
class Component;
class GameObject;

class UiEvents {
 public:
  void process(Scene& scene, const InputState& input, const InputBindings& bindings);
  // The topmost UI object under a point that catches the pointer, if any.
  static GameObject* hit(Scene& scene, Vec2 point);
  void reset();

  // The button with the focus, while it is shown (after the pad or Tab was used).
  Button* focused() const;

 private:
  void navigate(Scene& scene, const InputState& input, const InputBindings& bindings);

  Handle<Component> pressed_;  // a Button or a PointerTarget component
  Handle<Component> focused_;
  bool focusShown_ = false;
  bool stickCentred_ = true;
};

}  // namespace engine
