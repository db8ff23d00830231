#include "engine/audio/SdlMixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Transcript.h"
#include "engine/core/Value.h"

namespace engine {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 32;

// Samples of one clip, 16-bit stereo at the device rate, and the chunk that plays them.
struct ClipData {
  std::vector<int16_t> samples;  // interleaved left, right
  Mix_Chunk* chunk = nullptr;    // owned
  ~ClipData() {
    if (chunk) Mix_FreeChunk(chunk);
  }
  size_t frames() const { return chunk ? chunk->alen / 4 : 0; }
  const int16_t* data() const { return chunk ? reinterpret_cast<const int16_t*>(chunk->abuf) : nullptr; }
};

// What the audio thread needs to resample a voice as it plays.
struct Resampler {
  std::shared_ptr<const ClipData> clip;
  double position = 0;  // frames into the clip
  std::atomic<float> pitch{1};
  bool loop = false;
  std::atomic<bool> done{false};
};

// Replaces the carrier chunk's samples with the clip read at the voice's pitch.
void resample(int, void* stream, int length, void* user) {
  auto& r = **static_cast<std::shared_ptr<Resampler>*>(user);
  auto* out = static_cast<int16_t*>(stream);
  int frames = length / 4;
  const int16_t* in = r.clip->data();
  auto total = static_cast<double>(r.clip->frames());
  double step = std::clamp(static_cast<double>(r.pitch.load()), 0.05, 4.0);
  for (int i = 0; i < frames; ++i) {
    if (r.position >= total) {
      if (!r.loop || total < 2) {
        out[2 * i] = out[2 * i + 1] = 0;
        r.done = true;
        continue;
      }
      r.position = std::fmod(r.position, total);
    }
    auto a = static_cast<size_t>(r.position);
    size_t b = a + 1 < r.clip->frames() ? a + 1 : (r.loop ? 0 : a);
    auto f = static_cast<float>(r.position - static_cast<double>(a));
    for (int ch = 0; ch < 2; ++ch)
      out[2 * i + ch] = static_cast<int16_t>(static_cast<float>(in[2 * a + ch]) * (1 - f) +
                                             static_cast<float>(in[2 * b + ch]) * f);
    r.position += step;
  }
}

void resamplerDone(int, void* user) { delete static_cast<std::shared_ptr<Resampler>*>(user); }

}  // namespace

struct SdlMixerAudio::Impl {
  std::string contentRoot;
  EntryLookup lookup;
  std::mutex mutex;  // guards clips (the preloading thread fills it too)
  std::map<std::string, std::shared_ptr<ClipData>> clips;
  std::thread preloader;
  std::atomic<bool> stopping{false};
  struct Voice {
    int channel;
    std::shared_ptr<Resampler> resampler;  // null: played as is
  };
  std::map<uint32_t, Voice> voices;
  uint32_t channelVoice[kChannels] = {};
  std::vector<std::string> warned;

  ~Impl() {
    stopping = true;
    if (preloader.joinable()) preloader.join();
    Mix_HaltChannel(-1);
    {
      std::lock_guard lock(mutex);
      clips.clear();
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Makes the clip's samples (outside the lock: a song takes a while).
  std::shared_ptr<ClipData> make(const std::string& name) {
    const Value* entry = lookup(name);
    if (!entry) return nullptr;
    auto data = std::make_shared<ClipData>();
    if (const Value* file = entry->find("file"); file && file->isString()) {
      std::string path = contentRoot + "/" + file->asString();
      data->chunk = Mix_LoadWAV(path.c_str());
      if (!data->chunk) Log::warning("sound \"" + name + "\": cannot read " + path + ": " + Mix_GetError());
      return data;
    }
    const Value* synth = entry->find("synth");
    const Value* length = entry->find("length");
    SoundRecipe recipe;
    std::string error;
    if (!synth || !length || !length->isNumber() || !SoundRecipe::parse(*synth, length->asNumber(), recipe, error)) {
      return data;  // no recipe: a silent clip
    }
    std::vector<float> mono = recipe.render(kRate);
    data->samples.resize(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i)
      data->samples[2 * i] = data->samples[2 * i + 1] =
          static_cast<int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32000));
    if (!data->samples.empty())
      data->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(data->samples.data()),
                                      static_cast<Uint32>(data->samples.size() * sizeof(int16_t)));
    return data;
  }

  std::shared_ptr<ClipData> clip(const std::string& name) {
    {
      std::lock_guard lock(mutex);
      if (auto it = clips.find(name); it != clips.end()) return it->second;
    }
    std::shared_ptr<ClipData> made = make(name);
    std::lock_guard lock(mutex);
    return clips.emplace(name, made).first->second;  // a clip the preloader made first wins
  }

  void halt(uint32_t voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    if (channelVoice[it->second.channel] == voice) {
      Mix_HaltChannel(it->second.channel);
      channelVoice[it->second.channel] = 0;
    }
    voices.erase(it);
  }
};

SdlMixerAudio::SdlMixerAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlMixerAudio::~SdlMixerAudio() = default;

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::open(const std::string& contentRoot, EntryLookup lookup,
                                                   std::vector<std::string> preload, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  auto impl = std::make_unique<Impl>();
  impl->contentRoot = contentRoot;
  impl->lookup = std::move(lookup);
  Impl* raw = impl.get();
  impl->preloader = std::thread([raw, names = std::move(preload)] {
    for (const std::string& name : names) {
      if (raw->stopping) return;
      raw->clip(name);
    }
  });
  return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio(std::move(impl)));
}

void SdlMixerAudio::play(uint32_t voice, const AudioClip& clip, float volume, float pitch, bool loop) {
  std::shared_ptr<ClipData> data = impl_->clip(clip.name());
  if (!data || !data->chunk) return;
  // Looping voices may change pitch while they play, so they always go
  // through the resampler; so do one-shots that start off pitch 1.
  bool resampled = loop || std::fabs(pitch - 1) > 1e-3f;
  int channel = Mix_PlayChannel(-1, data->chunk, resampled ? -1 : 0);
  if (channel < 0) return;  // every channel is busy: this voice stays silent
  Impl::Voice v{channel, nullptr};
  if (resampled) {
    v.resampler = std::make_shared<Resampler>();
    v.resampler->clip = data;
    v.resampler->pitch = std::fabs(pitch);
    v.resampler->loop = loop;
    Mix_RegisterEffect(channel, resample, resamplerDone, new std::shared_ptr<Resampler>(v.resampler));
  }
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  impl_->channelVoice[channel] = voice;
  impl_->voices[voice] = v;
}

void SdlMixerAudio::stop(uint32_t voice) { impl_->halt(voice); }

void SdlMixerAudio::setVoice(uint32_t voice, float volume, float pitch) {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end() || impl_->channelVoice[it->second.channel] != voice) return;
  Mix_Volume(it->second.channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (it->second.resampler) it->second.resampler->pitch = std::fabs(pitch);
}

void SdlMixerAudio::setMasterVolume(float volume) {
  Mix_MasterVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlMixerAudio::finished(uint32_t voice) const {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return true;
  const Impl::Voice& v = it->second;
  if (impl_->channelVoice[v.channel] != voice || !Mix_Playing(v.channel)) return true;
  return v.resampler && v.resampler->done;
}

}  // namespace engine
