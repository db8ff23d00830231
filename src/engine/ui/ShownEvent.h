#pragma once
// Calls the handlers bound to it every time its object is shown (made active
// in the hierarchy), as a button calls its handlers when pressed: a panel can
// run a check of the scene's when it appears, without code of its own.
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {

class ShownEvent : public Component {
  TREKMOOR_REFLECT(ShownEvent)
 public:
  void onEnable() override;

 private:
  std::vector<HandlerBinding> onShown_;
};

}  // namespace engine
