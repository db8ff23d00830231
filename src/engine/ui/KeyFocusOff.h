#pragma once
#include "engine/scene/Reflection.h"

namespace engine {

// While its object is showing, the keys and the pad belong to the game (the
// arrows and the stick drive, Space brakes): the focus stays hidden and does
// not move. Shortcuts still work.
class KeyFocusOff : public Component {
  TREKMOOR_REFLECT(KeyFocusOff)
};

}  // namespace engine
