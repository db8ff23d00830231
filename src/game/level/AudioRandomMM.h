#pragma once
// Music that plays one song of its own list, chosen at random, each time its
// object becomes active. It never stops a song itself.
#include <vector>

#include "engine/audio/AudioSource.h"

namespace game {

class AudioRandomMM : public engine::Component {
  TREKMOOR_REFLECT(AudioRandomMM)
 public:
  std::vector<engine::AudioSource*> songsTune;

  void onEnable() override;
};

}  // namespace game
