#include "game/levelselect/stuntlevelhandler.h"

TREKMOOR_REGISTER(game::stuntlevelhandler, "stuntlevelhandler", t) {
  t.base<game::LevelSelectionScreen>();
  t.field("levelGroup1", &game::stuntlevelhandler::levelGroup1);
  t.field("levelGroup2", &game::stuntlevelhandler::levelGroup2);
  t.field("levelGroup3", &game::stuntlevelhandler::levelGroup3);
  t.field("levelGroup4", &game::stuntlevelhandler::levelGroup4);
  t.field("levelGroup5", &game::stuntlevelhandler::levelGroup5);
  t.field("levelGroup6", &game::stuntlevelhandler::levelGroup6);
  t.field("levelGroup7", &game::stuntlevelhandler::levelGroup7);
  t.field("levelGroup8", &game::stuntlevelhandler::levelGroup8);
}
