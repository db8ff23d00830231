/*
 * Registers the component under its own name and takes its fields from the three-page base.
 */
#include "game/levelselect/LevelSelectionHandler.h"

TREKMOOR_REGISTER(game::LevelSelectionHandler, "LevelSelectionHandler", t) {
  t.base<game::ThreePageLevelSelection>();
}
