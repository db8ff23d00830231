#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Engine.h"
#include "engine/scene/AssetLibrary.h"

TREKMOOR_REGISTER(engine::AudioSource, "AudioSource", t) {
  t.field("clip", &engine::AudioSource::clip_);
  t.field("volume", &engine::AudioSource::volume_);
  t.field("pitch", &engine::AudioSource::pitch_);
  t.field("loop", &engine::AudioSource::loop_);
  t.field("playOnAwake", &engine::AudioSource::playOnAwake_);
  t.field("music", &engine::AudioSource::music_);
  t.handler("Play", &engine::AudioSource::play);  // so a button can play a sound without code of its own
  t.handler("Stop", &engine::AudioSource::stop);
}

namespace engine {

namespace {
const bool kSoundKind = [] {
  AssetKinds::add(AudioClip::kKind, [](const std::string& name, const Value& entry, std::string& error)
                                        -> std::unique_ptr<Asset> {
    const Value* length = entry.find("length");
    if (!length || !length->isNumber() || length->asNumber() <= 0) {
      error = "needs a positive \"length\" in seconds";
      return nullptr;
    }
    const Value* file = entry.find("file");
    if (const Value* synth = entry.find("synth")) {  // read now, so a bad recipe is reported when a scene names it
      SoundRecipe recipe;
      if (!SoundRecipe::parse(*synth, length->asNumber(), recipe, error)) return nullptr;
    }
    return std::make_unique<AudioClip>(name, length->asNumber(), file && file->isString() ? file->asString() : "");
  });
  return true;
}();
}  // namespace

void AudioClip::unloadAudioData() {
  loaded_ = false;
  if (Engine* e = Engine::currentOrNull()) e->audio().stopClip(*this);
}

void AudioSource::setVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  Engine::current().audio().sourceChanged(*this);
}

void AudioSource::setPitch(float p) {
  pitch_ = p;
  Engine::current().audio().sourceChanged(*this);
}

void AudioSource::play() {
  if (!isActiveAndEnabled() || !clip_) return;
  AudioSystem& audio = Engine::current().audio();
  audio.stop(*this);  // play restarts the main clip; one-shots are stopped too, as a restart does
  audio.play(*this, *clip_, false, 1);
}

void AudioSource::stop() { Engine::current().audio().stop(*this); }

void AudioSource::playOneShot(AudioClip* c, float volumeScale) {
  if (!isActiveAndEnabled() || !c) return;
  Engine::current().audio().play(*this, *c, true, volumeScale);
}

bool AudioSource::isPlaying() const { return Engine::current().audio().isPlaying(*this); }

void AudioSource::onEnable() {
  if (playOnAwake_) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine
