#pragma once
// The level selection of mode 0: three pages.
#include "game/levelselect/ThreePageLevelSelection.h"

namespace game {

class snowlevel : public ThreePageLevelSelection {
  TREKMOOR_REFLECT(snowlevel)
};

}  // namespace game
