#pragma once
// Sound on the device through SDL_mixer. Clips come from their manifest
// entries: a file (WAV or OGG under the content folder) or a synthesised
// recipe (read back from the render cache when an earlier start made it).
// One thread of its own renders each clip once, those asked for first, the
// rest from the start in the background; the main thread never does, and a
// sound asked for before its clip is ready starts when it is (a one-shot
// only while it is still on time).
// Every voice may change pitch while it plays (an engine revving): such
// voices are resampled as they play. Without a device, open() fails and the
// game keeps the silent headless backend.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Value;

class SdlMixerAudio : public AudioBackend {
 public:
  // The manifest entry of a sound by name (nullptr when unknown).
  using EntryLookup = std::function<const Value*(const std::string& name)>;

  // `preload`: names to render in the background straight away.
  static std::unique_ptr<SdlMixerAudio> open(const std::string& contentRoot, EntryLookup lookup,
                                             std::vector<std::string> preload, std::string& error);
  ~SdlMixerAudio() override;

  void play(uint32_t voice, const AudioClip& clip, float volume, float pitch, bool loop) override;
  void stop(uint32_t voice) override;
  void setVoice(uint32_t voice, float volume, float pitch) override;
  void setMasterVolume(float volume) override;
  bool finished(uint32_t voice) const override;

 private:
  struct Impl;
  explicit SdlMixerAudio(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
