#pragma once
// The engine's voices: which source plays which clip, for how long, at what
// volume and pitch; the global listener volume. Sources call in here.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSource;
class AudioClip;

class AudioSystem {
 public:
  AudioSystem();
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  void play(AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale);
  void stop(const AudioSource& source);
  void stopClip(const AudioClip& clip);
  bool isPlaying(const AudioSource& source) const;
  void sourceChanged(const AudioSource& source);  // volume or pitch

  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float v);
  // The player's volumes, 0..1, under the game's own listener volume: the
  // master over everything, music and effects over their sources.
  struct Mix {
    float master = 1, music = 1, effects = 1;
  };
  const Mix& mix() const { return mix_; }
  void setMix(const Mix& mix);

  void update(double realDelta);  // ends voices whose clip has run out
  void stopAll();

 private:
  struct Voice {
    uint32_t id;
    const AudioSource* source;
    const AudioClip* clip;
    double remaining;  // real seconds; < 0 while looping
    bool oneShot;
    float volumeScale;
  };
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  uint32_t nextVoice_ = 1;
  float listenerVolume_ = 1;
  Mix mix_;
  float voiceVolume(const AudioSource& source, float volumeScale) const;
};

// The global listener volume (0 silences every sound).
struct AudioListener {
  static float volume();
  static void setVolume(float v);
};

}  // namespace engine
