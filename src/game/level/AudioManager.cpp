/*
 * Registers the sound fields by name with the reflection system, so scene data can fill them.
 */
#include "game/level/AudioManager.h"

TREKMOOR_REGISTER(game::AudioManager, "AudioManager", t) {
  t.FIELD(checkPointSound);
  t.FIELD(coinsSound);
  t.FIELD(confettiSound);
  t.FIELD(levelCompleteSound);
  t.FIELD(levelFailSound);
  t.FIELD(liversound);
  t.FIELD(countingSound);
  t.FIELD(songsTune);
  t.FIELD(audi);
}
