/*
 * A source holds settings only; the sounding voices live in the current AudioSystem, which finds
 * them by their source. play() and playOneShot() start voices there, while stop() and isPlaying()
 * cover the main clip and one-shots alike. The volume and pitch setters also pass the change on to
 * voices already playing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Current.h"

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

void AudioSource::setVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  Current<AudioSystem>::get().sourceChanged(*this);
}

void AudioSource::setPitch(float p) {
  pitch_ = p;
  Current<AudioSystem>::get().sourceChanged(*this);
}

void AudioSource::play() {
  // Checked before the stop below, so a call that cannot play leaves the current voices sounding.
  if (!isActiveAndEnabled() || !clip_) return;
  AudioSystem& audio = Current<AudioSystem>::get();
  audio.stop(*this);  // play restarts the main clip; one-shots are stopped too, as a restart does
  audio.play(*this, *clip_, false, 1);
}

void AudioSource::stop() {
  Current<AudioSystem>::get().stop(*this);
}

void AudioSource::playOneShot(AudioClip* c, float volumeScale) {
  if (!isActiveAndEnabled() || !c) return;
  Current<AudioSystem>::get().play(*this, *c, true, volumeScale);
}

bool AudioSource::isPlaying() const {
  return Current<AudioSystem>::get().isPlaying(*this);
}

void AudioSource::onEnable() {
  if (playOnAwake_) play();
}

// Voices hold a bare pointer to their source, so they are dropped here.
void AudioSource::onDisable() { stop(); }

}  // namespace engine
