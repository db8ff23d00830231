#pragma once
// A gift button's component: its handler only notes the press in the log.
#include "engine/scene/Reflection.h"

namespace game {

class gift : public engine::Component {
  TREKMOOR_REFLECT(gift)
 public:
  void check();
};

}  // namespace game
