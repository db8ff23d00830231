#include "game/level/AudioManager.h"

TREKMOOR_REGISTER(game::AudioManager, "AudioManager", t) {
  using A = game::AudioManager;
  t.field("checkPointSound", &A::checkPointSound);
  t.field("coinsSound", &A::coinsSound);
  t.field("confettiSound", &A::confettiSound);
  t.field("levelCompleteSound", &A::levelCompleteSound);
  t.field("levelFailSound", &A::levelFailSound);
  t.field("liversound", &A::liversound);
  t.field("countingSound", &A::countingSound);
  t.field("songsTune", &A::songsTune);
  t.field("audi", &A::audi);
}
