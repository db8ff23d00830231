#pragma once
// Turns the primary pointer into UI events: a press on a button that is
// released over it clicks it; PointerTargets follow presses and drags.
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

 private:
  Handle<Component> pressed_;  // a Button or a PointerTarget component
};

}  // namespace engine
