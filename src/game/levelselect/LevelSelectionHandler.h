#pragma once
// The level selection of modes 1 and 2: three pages; play reports "LoadingGame".
#include "game/levelselect/ThreePageLevelSelection.h"

namespace game {

class LevelSelectionHandler : public ThreePageLevelSelection {
  TREKMOOR_REFLECT(LevelSelectionHandler)

 protected:
  bool reportsLoading() const override { return true; }
};

}  // namespace game
