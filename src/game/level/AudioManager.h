#pragma once
// The gameplay scene's registry of sounds: the level's one-shot effects, the
// six radio songs and the music object. It plays nothing on its own: the
// parts that own each event play, stop or switch its entries.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/SceneSingleton.h"
#include "game/common/SceneRefs.h"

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
  engine::AudioSource* song(int32_t index) const { return entry(songsTune, index); }

  // Plays one of the effects above; nothing when the scene has no registry
  // or left that sound empty.
  static void playEffect(engine::AudioSource* AudioManager::*effect) {
    AudioManager* audio = Instance();
    if (engine::AudioSource* s = audio ? audio->*effect : nullptr) s->play();
  }

  void awake() override { registerInstance(this); }
};

}  // namespace game
