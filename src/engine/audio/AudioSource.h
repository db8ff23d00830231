#pragma once
// A component that plays clips: one main clip (play/stop, optionally looping
// and started on enable) and any number of one-shots on top.
#include "engine/audio/AudioClip.h"
#include "engine/scene/Reflection.h"

namespace engine {

class AudioSource : public Component {
  TREKMOOR_REFLECT(AudioSource)

 public:
  AudioClip* clip() const { return clip_; }
  void setClip(AudioClip* c) { clip_ = c; }
  float volume() const { return volume_; }
  void setVolume(float v);
  float pitch() const { return pitch_; }
  void setPitch(float p);
  // Music or an effect: the player's music and effects volumes scale each.
  bool music() const { return music_; }
  void setMusic(bool on) { music_ = on; }
  bool loop() const { return loop_; }
  void setLoop(bool l) { loop_ = l; }

  void play();
  void stop();
  void playOneShot(AudioClip* clip, float volumeScale = 1);
  bool isPlaying() const;

  void onEnable() override;
  void onDisable() override;

 private:
  AudioClip* clip_ = nullptr;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool music_ = false;
};

}  // namespace engine
