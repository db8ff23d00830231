/*
 * Keeps the list of sounding voices and repeats each start, stop and change to the backend under
 * the same voice id. play() adds a voice, update() counts its time down and drops it, and the stop
 * methods remove it early. Volume reaches the backend in two parts: one per voice, and a master
 * made of the listener volume and the player's master.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Current.h"
#include "engine/core/Transcript.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<HeadlessAudio>()) {}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
  // Must come before the swap: the ids in voices_ belong to the old backend.
  stopAll();
  backend_ = std::move(backend);
  backend_->setMasterVolume(listenerVolume_ * mix_.master);
}

void AudioSystem::play(AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale) {
  const_cast<AudioClip&>(clip).loadAudioData();
  bool loop = !oneShot && source.loop();
  // At pitch 2 or -2 a 3 second clip lasts 1.5 seconds; pitch 0 counts as 1, which avoids a
  // division by zero.
  float pitch = source.pitch() == 0 ? 1.0f : std::fabs(source.pitch());
  Voice v{nextVoice_++, &source, &clip, loop ? -1.0 : clip.length() / pitch, oneShot, volumeScale};
  voices_.push_back(v);
  backend_->play(v.id, clip, voiceVolume(source, volumeScale), source.pitch(), loop);
  Current<Transcript>::get().record(
      "sound", {{"source", source.gameObject().path()}, {"clip", clip.name()}, {"oneShot", oneShot}});
}

void AudioSystem::stop(const AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.source != &source) return false;
    backend_->stop(v.id);
    return true;
  });
}

void AudioSystem::stopClip(const AudioClip& clip) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.clip != &clip) return false;
    backend_->stop(v.id);
    return true;
  });
}

bool AudioSystem::isPlaying(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; });
}

void AudioSystem::sourceChanged(const AudioSource& source) {
  // The scale kept from play() is applied again, so a quiet one-shot stays quiet when its source
  // changes.
  for (const Voice& v : voices_)
    if (v.source == &source) backend_->setVoice(v.id, voiceVolume(source, v.volumeScale), source.pitch());
}

float AudioSystem::voiceVolume(const AudioSource& source, float volumeScale) const {
  // A source at 0.5, a one-shot scale of 0.5 and effects at 0.8 give 0.2.
  return source.volume() * volumeScale * (source.music() ? mix_.music : mix_.effects);
}

void AudioSystem::setMix(const Mix& mix) {
  mix_ = {std::clamp(mix.master, 0.0f, 1.0f), std::clamp(mix.music, 0.0f, 1.0f), std::clamp(mix.effects, 0.0f, 1.0f)};
  backend_->setMasterVolume(listenerVolume_ * mix_.master);
  for (const Voice& v : voices_) backend_->setVoice(v.id, voiceVolume(*v.source, v.volumeScale), v.source->pitch());
}

void AudioSystem::setListenerVolume(float v) {
  listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
  backend_->setMasterVolume(listenerVolume_ * mix_.master);
}

void AudioSystem::update(double realDelta) {
  std::erase_if(voices_, [&](Voice& v) {
    // Looping voices carry -1 and do not time out.
    if (v.remaining < 0) return false;
    v.remaining -= realDelta;
    // Whichever comes first ends the voice: the countdown or the backend's own report.
    if (v.remaining > 0 && !backend_->finished(v.id)) return false;
    backend_->stop(v.id);
    return true;
  });
}

void AudioSystem::stopAll() {
  for (const Voice& v : voices_) backend_->stop(v.id);
  voices_.clear();
}

float AudioListener::volume() { return Current<AudioSystem>::get().listenerVolume(); }
void AudioListener::setVolume(float v) { Current<AudioSystem>::get().setListenerVolume(v); }

}  // namespace engine
