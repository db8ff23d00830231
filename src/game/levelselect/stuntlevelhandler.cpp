/*
 * Registers eight page references on top of the shared screen, whose paging, selection and play
 * handlers it uses unchanged.
 */
#include "game/levelselect/stuntlevelhandler.h"

TREKMOOR_REGISTER(game::stuntlevelhandler, "stuntlevelhandler", t) {
  t.base<game::LevelSelectionScreen>();
  t.FIELD(levelGroup1);
  t.FIELD(levelGroup2);
  t.FIELD(levelGroup3);
  t.FIELD(levelGroup4);
  t.FIELD(levelGroup5);
  t.FIELD(levelGroup6);
  t.FIELD(levelGroup7);
  t.FIELD(levelGroup8);
}
