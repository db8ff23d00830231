/*
 * Registers the base screen as well as the three page references, so the type is also known as a
 * `LevelSelectionScreen`.
 */
#include "game/garage/LevelSelectionHandler.h"

TREKMOOR_REGISTER(game::LevelSelectionHandler, "LevelSelectionHandler", t) {
  t.base<game::LevelSelectionScreen>();
  t.field("levelGroup1", &game::LevelSelectionHandler::levelGroup1);
  t.field("levelGroup2", &game::LevelSelectionHandler::levelGroup2);
  t.field("levelGroup3", &game::LevelSelectionHandler::levelGroup3);
}
