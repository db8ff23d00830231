#pragma once
// How a sound of the manifest (content/assets/sounds*.json) is made when it
// has no file: a synthesised recipe. Only the window's sound backend renders
// it; headless runs check that it reads and use "length" alone.
//
//   "sfx/coin": {"length": 0.35, "synth": {"volume": 0.8, "voices": [
//       {"wave": "triangle", "freq": 988, "start": 0, "duration": 0.08},
//       {"wave": "triangle", "freq": 1319, "start": 0.07, "duration": 0.25, "decay": 0.15}]}}
//
//   "music/radio1": {"length": 16, "synth": {"loop": true, "tempo": 120, "tracks": [
//       {"instrument": "bass", "notes": "C2 - . C2 | G1 - . G1", "step": 0.5},
//       {"instrument": "kick", "notes": "x . x . x . x ."}]}}
//
// Voices: "wave" sine, triangle, square, saw, noise or engine (a rumbling
// motor); "freq" Hz or [from, to] (a glide); "start" and "duration" seconds;
// "attack" and "decay" seconds (decay: time constant of the fade; none holds
// the level); "volume"; "vibrato" [Hz, semitones]; "lowpass" Hz.
// Tracks: "instrument" pluck, bass, pad, lead, bell, organ, kick, snare or
// hat; "notes" tokens of `step` beats each (default 0.5): a note ("C4",
// "F#3", "Bb2"), a chord ("C4+E4+G4"), "x" (a hit, for drums), "." (rest) or
// "-" (holds the note before); "|" is ignored and only marks bars. The
// pattern repeats until the sound's length. "volume", "octave" (a shift).
// A looping sound wraps its tails round to its start, so the seam is
// smooth; looping voices take frequencies that fit the length whole.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class SoundRecipe {
 public:
  // Reads an entry's "synth" (with its "length"); false with `error` at a fault.
  static bool parse(const Value& synth, double length, SoundRecipe& out, std::string& error);

  // Mono samples in -1..1, exactly length seconds at `sampleRate`.
  std::vector<float> render(int sampleRate) const;

  double length() const { return length_; }
  bool loops() const { return loop_; }

  enum class Wave { Sine, Triangle, Square, Saw, Noise, Engine };
  enum class Instrument { Pluck, Bass, Pad, Lead, Bell, Organ, Kick, Snare, Hat };
  struct Voice {
    Wave wave = Wave::Sine;
    float from = 440, to = 440;
    float start = 0, duration = 0.2f, attack = 0.005f, decay = 0;
    float volume = 0.5f;
    float vibratoRate = 0, vibratoDepth = 0;
    float lowpass = 0;
  };
  struct Note {
    Instrument instrument;
    float frequency;  // 0 for drum hits
    float start, duration, volume;
  };

 private:
  double length_ = 1;
  bool loop_ = false;
  float volume_ = 0.8f;
  std::vector<Voice> voices_;
  std::vector<Note> notes_;
};

}  // namespace engine
