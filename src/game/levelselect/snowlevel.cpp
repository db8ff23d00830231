/*
 * Registers the mode 0 panel, which adds no fields to the three-page base.
 */
#include "game/levelselect/snowlevel.h"

TREKMOOR_REGISTER(game::snowlevel, "snowlevel", t) { t.base<game::ThreePageLevelSelection>(); }
