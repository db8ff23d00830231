#include "game/levelselect/ThreePageLevelSelection.h"

TREKMOOR_REGISTER(game::ThreePageLevelSelection, "ThreePageLevelSelection", t) {
  t.base<game::LevelSelectionScreen>();
  t.field("levelGroup1", &game::ThreePageLevelSelection::levelGroup1);
  t.field("levelGroup2", &game::ThreePageLevelSelection::levelGroup2);
  t.field("levelGroup3", &game::ThreePageLevelSelection::levelGroup3);
}
