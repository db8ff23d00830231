#pragma once
// The controls help: what each driving action is bound to, on the keyboard
// and on a gamepad, as the player has them now, and the keys of the menus.
// Built in code on its object (a root), hidden until Show; "Help/Panel/Close".
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {
class Text;
}

namespace platform {

class ControlsHelp : public engine::Component {
  TREKMOOR_REFLECT(ControlsHelp)
 public:
  void awake() override;
  void Show();
  void Close();
  bool showing() const;

 private:
  void refresh();
  engine::GameObject* panel_ = nullptr;
  std::vector<engine::Text*> keys_, pad_;
};

}  // namespace platform
