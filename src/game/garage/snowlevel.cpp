/*
 * Registers the three page fields in addition to those of the base level selection screen.
 */
#include "game/garage/snowlevel.h"

TREKMOOR_REGISTER(game::snowlevel, "snowlevel", t) {
  t.base<game::LevelSelectionScreen>();
  t.field("levelGroup1", &game::snowlevel::levelGroup1);
  t.field("levelGroup2", &game::snowlevel::levelGroup2);
  t.field("levelGroup3", &game::snowlevel::levelGroup3);
}
