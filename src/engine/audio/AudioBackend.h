#pragma once
// Where voices go: the sound device, or nowhere (headless). The engine's
// AudioSystem keeps the bookkeeping; a backend only makes sound.
#include <cstdint>

namespace engine {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void play(uint32_t voice, const AudioClip& clip, float volume, float pitch, bool loop) = 0;
  virtual void stop(uint32_t voice) = 0;
  virtual void setVoice(uint32_t voice, float volume, float pitch) = 0;
  virtual void setMasterVolume(float volume) = 0;
  // False once a non-looping voice has finished on the device.
  virtual bool finished(uint32_t) const { return false; }
};

// No device: voices are timed by their clip length alone.
class HeadlessAudio : public AudioBackend {
 public:
  void play(uint32_t, const AudioClip&, float, float, bool) override {}
  void stop(uint32_t) override {}
  void setVoice(uint32_t, float, float) override {}
  void setMasterVolume(float) override {}
};

}  // namespace engine
