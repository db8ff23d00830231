#pragma once
// The gameplay scene's registry of sounds: the level's one-shot effects, the
// six radio songs and the music object. It plays nothing itself; the parts
// that own each event play, stop or switch its entries.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/SceneSingleton.h"

namespace game {

class AudioManager : public engine::Component, public engine::SceneSingleton<AudioManager> {
  TREKMOOR_REFLECT(AudioManager)
 public:
  engine::AudioSource* checkPointSound = nullptr;
  engine::AudioSource* coinsSound = nullptr;
  engine::AudioSource* confettiSound = nullptr;
  engine::AudioSource* levelCompleteSound = nullptr;
  engine::AudioSource* levelFailSound = nullptr;
  engine::AudioSource* liversound = nullptr;  // a barrier gate's lever
  engine::AudioSource* countingSound = nullptr;
  std::vector<engine::AudioSource*> songsTune;  // the radio, songs 0 to 5
  engine::GameObject* audi = nullptr;           // the scene's music

  // Radio song `index`, or nullptr outside the list.
  engine::AudioSource* song(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(songsTune.size()) ? songsTune[index] : nullptr;
  }

  void awake() override { registerInstance(this); }
};

}  // namespace game
