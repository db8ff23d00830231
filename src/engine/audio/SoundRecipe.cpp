// Sound recipes: reading (parse) and synthesis (render). Everything is
// computed from the recipe alone, so the same recipe gives the same samples.
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/scene/RecipeReader.h"

namespace engine {

namespace {

constexpr double kTau = 6.283185307179586;

// parse() casts a name's position in these two lists to the enum, so their order must match Wave
// and Instrument.
const std::vector<std::string> kWaves = {"sine", "triangle", "square", "saw", "noise", "engine"};
const std::vector<std::string> kInstruments = {"pluck", "bass", "pad", "lead", "bell", "organ", "kick", "snare", "hat"};

// Frequency of a note name ("C4", "F#3", "Bb2"), or < 0 when it is not one.
float noteFrequency(const std::string& name, int octaveShift) {
  // Semitones above C, because octave numbers change at C and not at A.
  static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
  int semi = kSemis[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') semi += 1, ++i;
  else if (name[i] == 'b') semi -= 1, ++i;
  if (i >= name.size()) return -1;
  char* end = nullptr;
  long octave = std::strtol(name.c_str() + i, &end, 10);
  // Anything left after the number, as in "C4x", makes the name invalid. The range is checked
  // before octaveShift is added, so a shifted note may lie outside it.
  if (*end || octave < 0 || octave > 8) return -1;
  // C4 gives 12 * 5 + 0 = 60 and A4 gives 69, which is 440 Hz. Cb4 gives 59, the same as B3, so
  // accidentals carry over the octave by themselves.
  int midi = 12 * (static_cast<int>(octave) + octaveShift + 1) + semi;
  return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

bool isDrum(SoundRecipe::Instrument i) {
  return i == SoundRecipe::Instrument::Kick || i == SoundRecipe::Instrument::Snare || i == SoundRecipe::Instrument::Hat;
}

// Seconds an instrument rings on after its note ends.
double releaseOf(SoundRecipe::Instrument i) {
  // Used twice: render() adds it to the note's length and instrumentSample() fades the gate over
  // it, so the samples run out just as the gate reaches zero.
  switch (i) {
    case SoundRecipe::Instrument::Pluck: return 0.25;
    case SoundRecipe::Instrument::Pad: return 0.5;
    case SoundRecipe::Instrument::Bell: return 1.2;
    case SoundRecipe::Instrument::Kick: return 0.35;
    case SoundRecipe::Instrument::Snare: return 0.25;
    case SoundRecipe::Instrument::Hat: return 0.08;
    default: return 0.1;
  }
}

// Xorshift noise that depends on the seed alone. A zero state would stay zero for good; the added
// constant keeps seed 0 clear of that.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed * 2654435761U + 0x9e3779b9U) {}
  float next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // The low 24 bits, 0 to 16777215, are scaled to -1..1.
    return static_cast<float>(s_ & 0xffffff) / 8388607.5f - 1.0f;
  }

 private:
  uint32_t s_;
};

// Scrambles a number into 0..1 without any state, so a given engine cycle gets the same loudness
// on every pass of a loop.
float hashUnit(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return static_cast<float>(x & 0xffff) / 65535.0f;
}

// A low-pass filter whose state runs from sample to sample, so each voice or note needs its own. A
// cutoff of 0 or less passes the input through.
struct OnePole {
  float state = 0;
  float run(float x, float cutoff, int rate) {
    if (cutoff <= 0) return x;
    // The share of the gap to the input closed per sample: 900 Hz at a rate of 44100 gives about
    // 0.12.
    float a = 1 - std::exp(static_cast<float>(-kTau) * cutoff / static_cast<float>(rate));
    state += a * (x - state);
    return state;
  }
};

// `cycles`: the number of whole cycles in a loop (the motor's unevenness
// repeats with it), or 0.
float shape(SoundRecipe::Wave w, double phase, uint32_t cycles, Noise& noise) {
  double f = phase - std::floor(phase);
  switch (w) {
    case SoundRecipe::Wave::Sine: return static_cast<float>(std::sin(kTau * f));
    // Rises from -1 at f = 0 to 1 at 0.5, then falls back to -1.
    case SoundRecipe::Wave::Triangle: return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    case SoundRecipe::Wave::Square: return f < 0.5 ? 0.7f : -0.7f;
    case SoundRecipe::Wave::Saw: return static_cast<float>(2 * f - 1) * 0.8f;
    case SoundRecipe::Wave::Noise: return noise.next();
    case SoundRecipe::Wave::Engine: {
      // Firing pulses: harmonics that fall off, each cycle a little louder or softer.
      auto cycle = static_cast<uint32_t>(std::floor(phase));
      // With 100 cycles in the loop, cycle 100 takes the loudness of cycle 0, so the seam is not
      // heard.
      if (cycles) cycle %= cycles;
      float jitter = 0.75f + 0.5f * hashUnit(cycle);
      float s = 0;
      for (int k = 1; k <= 7; ++k) s += static_cast<float>(std::sin(kTau * f * k + k * 0.7)) / static_cast<float>(k);
      return 0.55f * s * jitter + 0.08f * noise.next();
    }
  }
  return 0;
}

}  // namespace

// `out` is reset and filled as reading goes on, so after a false return it may hold part of a
// recipe and must not be used.
bool SoundRecipe::parse(const Value& synth, double length, SoundRecipe& out, std::string& error) {
  out = SoundRecipe{};
  out.length_ = length;
  RecipeReader r(synth, "synth");
  out.loop_ = r.flag("loop", false);
  out.volume_ = r.number("volume", 0.8f);
  float tempo = r.number("tempo", 120);
  if (tempo <= 0) r.fail("\"tempo\" must be positive");
  for (RecipeReader& vr : r.list("voices")) {
    Voice v;
    v.wave = static_cast<Wave>(vr.choice("wave", kWaves, 0));
    if (const Value* f = vr.raw("freq")) {
      if (f->isNumber()) {
        // A single number holds the pitch; a pair glides from the first to the second.
        v.from = v.to = static_cast<float>(f->asNumber());
      } else if (f->isArray() && f->asArray().size() == 2 && f->asArray()[0].isNumber() && f->asArray()[1].isNumber()) {
        v.from = static_cast<float>(f->asArray()[0].asNumber());
        v.to = static_cast<float>(f->asArray()[1].asNumber());
      } else {
        vr.fail("\"freq\": expected Hz or [from, to], found " + f->toJson());
      }
    }
    v.start = vr.number("start", 0);
    // Defaults to the rest of the sound: a start of 0.5 in a 2 second sound leaves 1.5. A start at
    // or past the end leaves nothing and fails the check below unless a duration is given.
    v.duration = vr.number("duration", static_cast<float>(length) - v.start);
    v.attack = vr.number("attack", 0.005f);
    v.decay = vr.number("decay", 0);
    v.volume = vr.number("volume", 0.5f);
    std::vector<float> vib = vr.numbers("vibrato");
    if (vib.size() == 2) v.vibratoRate = vib[0], v.vibratoDepth = vib[1];
    else if (!vib.empty()) vr.fail("\"vibrato\": expected [Hz, semitones]");
    v.lowpass = vr.number("lowpass", 0);
    // render() raises to / from to a power, so neither frequency may be zero or negative.
    if (v.from <= 0 || v.to <= 0 || v.duration <= 0 || v.start < 0 || v.attack < 0 || v.decay < 0)
      vr.fail("frequencies and duration must be positive, start, attack and decay not negative");
    r.finish(vr);
    out.voices_.push_back(v);
  }
  for (RecipeReader& tr : r.list("tracks")) {
    auto inst = static_cast<Instrument>(tr.choice("instrument", kInstruments, 0));
    std::string pattern = tr.text("notes", "");
    // Given in beats, kept in seconds: 0.5 at tempo 120 is 0.25.
    float step = tr.number("step", 0.5f) * 60.0f / tempo;
    float volume = tr.number("volume", 0.4f);
    int octave = tr.integer("octave", 0);
    if (step <= 0) tr.fail("\"step\" must be positive");
    std::vector<std::string> tokens;
    std::istringstream words(pattern);
    // Bar marks are dropped here, so they take up no step.
    for (std::string w; words >> w;)
      if (w != "|") tokens.push_back(w);
    if (tr.ok() && tokens.empty()) tr.fail("\"notes\" is empty");
    // Read the pattern once, then repeat it to the end of the sound.
    struct Hit {
      float freq;
      int firstStep, steps;
    };
    std::vector<Hit> hits;
    // Indices into hits of the notes that a "-" makes longer. A rest empties it, so a "-" after a
    // rest only passes time. With steps of 0.25 seconds, "C4+E4 - . G4" holds the chord for 0.5
    // and starts G4 at 0.75.
    std::vector<size_t> lastChord;
    for (size_t i = 0; i < tokens.size() && tr.ok(); ++i) {
      const std::string& t = tokens[i];
      if (t == ".") {
        lastChord.clear();
      } else if (t == "-") {
        for (size_t h : lastChord) ++hits[h].steps;
      } else if (t == "x") {
        if (!isDrum(inst)) tr.fail("\"notes\": \"x\" is for drums; " + kInstruments[static_cast<size_t>(inst)] + " plays notes");
        lastChord = {hits.size()};
        // Frequency 0 will do, since the drum sounds do not read it.
        hits.push_back({0, static_cast<int>(i), 1});
      } else {
        lastChord.clear();
        std::istringstream parts(t);
        for (std::string n; std::getline(parts, n, '+');) {
          float f = noteFrequency(n, octave);
          if (f < 0) {
            tr.fail("\"notes\": \"" + n + "\" is not a note (C4, F#3, Bb2), x, . or -");
            break;
          }
          lastChord.push_back(hits.size());
          hits.push_back({f, static_cast<int>(i), 1});
        }
      }
    }
    // Rests and holds count as well, so each repeat keeps the pattern's timing.
    float patternSeconds = step * static_cast<float>(tokens.size());
    // The small margin keeps rounding in the growing sum from adding a pass at the very end. A 1
    // second pattern in a 2.5 second sound starts at 0, 1 and 2, and the last pass keeps only hits
    // before 2.5. tr.ok() also guards the step: a zero step would never advance.
    for (float base = 0; tr.ok() && base < static_cast<float>(length) - 1e-4f; base += patternSeconds)
      for (const Hit& h : hits) {
        float start = base + step * static_cast<float>(h.firstStep);
        // Only the start is tested; a note held past the end is cut or wrapped by render().
        if (start < static_cast<float>(length) - 1e-4f)
          out.notes_.push_back({inst, h.freq, start, step * static_cast<float>(h.steps), volume});
      }
    r.finish(tr);
  }
  if (r.ok() && out.voices_.empty() && out.notes_.empty()) r.fail("needs \"voices\" or \"tracks\"");
  if (!r.finish()) {
    error = r.error();
    return false;
  }
  return true;
}

namespace {

// One sample of an instrument's note, `t` seconds after it began.
float instrumentSample(SoundRecipe::Instrument inst, double t, double dur, float f, double& phase, Noise& noise,
                       OnePole& filter, int rate) {
  // phase, noise and filter carry over from the previous call, so a note's samples must be asked
  // for in order, 1 / rate seconds apart.
  auto ft = static_cast<float>(t);
  double dt = 1.0 / rate;
  // Linear release after the note's end.
  float release = static_cast<float>(releaseOf(inst));
  // A pluck with a duration of 0.5 and a release of 0.25 is at half level at t = 0.625.
  float gate = t <= dur ? 1.0f : std::max(0.0f, 1.0f - static_cast<float>(t - dur) / release);
  float attack = [&] {
    switch (inst) {
      case SoundRecipe::Instrument::Pad: return std::min(1.0f, ft / 0.25f);
      case SoundRecipe::Instrument::Lead: return std::min(1.0f, ft / 0.02f);
      default: return std::min(1.0f, ft / 0.004f);
    }
  }();
  auto sine = [](double p) { return static_cast<float>(std::sin(kTau * p)); };
  switch (inst) {
    case SoundRecipe::Instrument::Pluck: {
      phase += f * dt;
      double fr = phase - std::floor(phase);
      float tri = static_cast<float>(fr < 0.5 ? 4 * fr - 1 : 3 - 4 * fr);
      // The overtone dies away faster than the note, so the start is bright and the tail soft.
      float s = 0.6f * tri + 0.4f * sine(2 * phase) * std::exp(-ft / 0.08f);
      return s * std::exp(-ft / 0.4f) * attack * gate;
    }
    case SoundRecipe::Instrument::Bass: {
      phase += f * dt;
      float s = sine(phase) + 0.3f * sine(2 * phase) + 0.12f * sine(3 * phase);
      // Falls from full level towards 0.55 and holds there until the gate closes.
      return 0.8f * s * (0.55f + 0.45f * std::exp(-ft / 0.3f)) * attack * gate;
    }
    case SoundRecipe::Instrument::Pad: {
      phase += f * dt;
      auto saw = [](double p) { return static_cast<float>(2 * (p - std::floor(p)) - 1); };
      // Three saws slightly apart in pitch beat against each other. phase is left unwrapped
      // because a wrapped one times 0.996 would jump at each cycle.
      float s = (saw(phase * 0.996) + saw(phase) + saw(phase * 1.004)) / 3;
      return 0.7f * filter.run(s, 900, rate) * attack * gate;
    }
    case SoundRecipe::Instrument::Lead: {
      float vib = ft > 0.15f ? 0.01f * std::sin(static_cast<float>(kTau) * 5.5f * ft) : 0.0f;
      phase += f * (1 + vib) * dt;
      // tanh flattens the sine's peaks, which adds overtones for the filter to soften.
      float s = std::tanh(2.5f * sine(phase)) * 0.7f;
      return filter.run(s, 2600, rate) * attack * gate * (0.8f + 0.2f * std::exp(-ft / 0.2f));
    }
    case SoundRecipe::Instrument::Bell: {
      phase += f * dt;
      float index = 2.2f * std::exp(-ft / 0.35f);
      // A second sine at 3.5 times the pitch bends the phase; as index falls, the tone becomes
      // purer.
      float s = static_cast<float>(std::sin(kTau * phase + index * std::sin(kTau * 3.5 * phase)));
      // The gate bites only below 0.4, which is 0.72 seconds after the note's end, so a bell rings
      // on almost regardless of its written length.
      return 0.6f * s * std::exp(-ft / 0.7f) * attack * std::min(1.0f, gate + 0.6f);
    }
    case SoundRecipe::Instrument::Organ: {
      phase += f * dt;
      float s = sine(phase) + 0.5f * sine(2 * phase) + 0.25f * sine(4 * phase);
      return 0.5f * s * std::min(1.0f, ft / 0.01f) * gate;
    }
    case SoundRecipe::Instrument::Kick: {
      // The pitch drops from 140 Hz towards 45, passing about 80 after 0.035 seconds. Like the
      // other drums, the kick ignores gate and attack and fades by its own decay.
      phase += (45.0 + 95.0 * std::exp(-t / 0.035)) * dt;
      float click = ft < 0.003f ? noise.next() * 0.5f : 0.0f;
      return (sine(phase) * std::exp(-ft / 0.16f) + click) * 1.1f;
    }
    case SoundRecipe::Instrument::Snare: {
      phase += 185.0 * dt;
      float n = noise.next();
      float body = n - filter.run(n, 1500, rate);  // the bright part of the noise
      return 0.7f * body * std::exp(-ft / 0.08f) + 0.35f * sine(phase) * std::exp(-ft / 0.05f);
    }
    case SoundRecipe::Instrument::Hat: {
      float n = noise.next();
      // Taking the low-passed noise away from the noise leaves the high part.
      float bright = n - filter.run(n, 6000, rate);
      return 0.5f * bright * std::exp(-ft / 0.022f);
    }
  }
  return 0;
}

}  // namespace

// Returns mono samples: voices first, then notes, all summed into one buffer and limited at the
// end.
std::vector<float> SoundRecipe::render(int rate) const {
  auto n = static_cast<size_t>(std::llround(length_ * rate));
  std::vector<float> out(n, 0.0f);
  // Also keeps add() from taking a remainder by zero.
  if (n == 0) return out;
  auto add = [&](long long i, float v) {
    if (i < 0) return;
    if (static_cast<size_t>(i) >= n) {
      if (!loop_) return;
      i %= static_cast<long long>(n);  // tails of a loop ring on at its start
    }
    out[static_cast<size_t>(i)] += v;
  };
  // Counts on through voices and notes, so each gets noise of its own; inserting one changes the
  // noise of those after it.
  uint32_t seed = 1;
  for (const Voice& v : voices_) {
    Noise noise(seed++);
    OnePole filter;
    double from = v.from, to = v.to;
    bool wholeLoop = loop_ && v.start == 0 && v.duration >= length_;
    // The phase must be whole at the seam or the loop clicks: 110.3 Hz over 2 seconds is 220.6
    // cycles, rounded to 221, so it plays at 110.5 Hz. At least one cycle is kept.
    if (wholeLoop && from == to) from = to = std::max(1.0, std::round(from * length_)) / length_;  // whole cycles
    auto first = static_cast<long long>(std::llround(v.start * rate));
    auto count = static_cast<long long>(std::llround(v.duration * rate));
    double phase = 0;
    // A voice that spans a whole loop runs one loop ahead unheard, so its
    // filter is where it will be when the loop comes round again.
    for (long long k = wholeLoop ? -count : 0; k < count; ++k) {
      // The unheard pass uses the same times as the heard one, so glide and vibrato repeat while
      // phase and filter run on.
      double t = static_cast<double>(k < 0 ? k + count : k) / rate;
      double u = v.duration > 0 ? t / v.duration : 0;
      // Halfway from 200 to 800 Hz this gives 400, one octave from either end.
      double f = from * std::pow(to / from, u);  // glides evenly in pitch
      if (v.vibratoRate > 0) f *= std::pow(2.0, v.vibratoDepth / 12.0 * std::sin(kTau * v.vibratoRate * t));
      phase += f / rate;
      float s = shape(v.wave, phase, wholeLoop ? static_cast<uint32_t>(std::lround(from * length_)) : 0, noise);
      s = filter.run(s, v.lowpass, rate);
      // A whole loop skips the attack and the end fade, as both would dip the sound at every pass.
      float env = v.attack > 0 && !wholeLoop ? std::min(1.0f, static_cast<float>(t / v.attack)) : 1.0f;
      // Starts where the attack ends; after each further v.decay seconds about 37% is left.
      if (v.decay > 0 && t > v.attack) env *= std::exp(-static_cast<float>((t - v.attack) / v.decay));
      double left = v.duration - t;  // a short fade at the end, never a click
      if (left < 0.005 && !wholeLoop) env *= static_cast<float>(left / 0.005);
      if (k >= 0) add(first + k, s * env * v.volume);
    }
  }
  for (const Note& note : notes_) {
    Noise noise(seed++);
    OnePole filter;
    double phase = 0;
    // The ring after the note is rendered too, and in a loop add() carries it round to the start.
    double total = note.duration + releaseOf(note.instrument);
    auto first = static_cast<long long>(std::llround(note.start * rate));
    auto count = static_cast<long long>(std::llround(total * rate));
    for (long long k = 0; k < count; ++k) {
      double t = static_cast<double>(k) / rate;
      add(first + k, note.volume * instrumentSample(note.instrument, t, note.duration, note.frequency, phase, noise,
                                                    filter, rate));
    }
  }
  // Squeezes the sum into -1..1 without hard clipping: a sum of 2 at volume 0.8 becomes about
  // 0.92. It has to follow all the adding, since it works on the finished mix.
  for (float& s : out) s = std::tanh(s * volume_);
  return out;
}

}  // namespace engine
