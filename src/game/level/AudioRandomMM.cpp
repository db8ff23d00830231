/*
 * On each enable, picks a random entry of `songsTune`, logs its index and plays it; an empty list
 * or entry plays nothing.
 */
#include "game/level/AudioRandomMM.h"

#include "engine/core/Random.h"
#include "engine/core/Transcript.h"

TREKMOOR_REGISTER(game::AudioRandomMM, "AudioRandomMM", t) {
  t.FIELD(songsTune);
}

namespace game {

void AudioRandomMM::onEnable() {
  if (songsTune.empty()) return;  // a scene fault: nothing to choose from
  int32_t r = engine::Random::range(0, static_cast<int32_t>(songsTune.size()));
  engine::Log::write("Number :" + std::to_string(r));
  if (songsTune[r]) songsTune[r]->play();
}

}  // namespace game
