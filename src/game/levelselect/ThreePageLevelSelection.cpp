/*
 * Registers the three page references on top of the fields and handlers of the shared screen.
 */
#include "game/levelselect/ThreePageLevelSelection.h"

TREKMOOR_REGISTER(game::ThreePageLevelSelection, "ThreePageLevelSelection", t) {
  t.base<game::LevelSelectionScreen>();
  t.FIELD(levelGroup1);
  t.FIELD(levelGroup2);
  t.FIELD(levelGroup3);
}
