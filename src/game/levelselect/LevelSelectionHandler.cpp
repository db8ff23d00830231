#include "game/garage/LevelSelectionHandler.h"

TREKMOOR_REGISTER(game::LevelSelectionHandler, "LevelSelectionHandler", t) {
  t.base<game::ThreePageLevelSelection>();
}
