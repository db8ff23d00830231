#include "engine/audio/SdlMixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/RenderCache.h"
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
  using Clock = std::chrono::steady_clock;
  // A voice asked for before its clip was rendered; it starts when it is.
  struct Pending {
    uint32_t voice;
    std::string clip;
    float volume, pitch;
    bool loop;
    Clock::time_point asked;
  };
  struct Voice {
    int channel;
    std::shared_ptr<Resampler> resampler;  // null: played as is
  };

  std::string contentRoot;
  EntryLookup lookup;
  // Guards everything below: the renderer thread starts pending voices.
  std::mutex mutex;
  std::condition_variable work;
  std::map<std::string, std::shared_ptr<ClipData>> clips;  // rendered
  std::deque<std::string> queue;                            // to render, the next first
  std::set<std::string> owed;                               // queued or being rendered
  std::vector<Pending> pending;
  std::map<uint32_t, Voice> voices;
  uint32_t channelVoice[kChannels] = {};
  bool stopping = false;
  std::thread renderer;

  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    work.notify_one();
    if (renderer.joinable()) renderer.join();
    Mix_HaltChannel(-1);
    clips.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // A recipe's samples, from the render cache when an earlier start made them.
  static std::vector<int16_t> synthesised(const Value& entry, const SoundRecipe& recipe) {
    std::string key = "rate " + std::to_string(kRate) + "\n" + entry.toJson();
    std::vector<int16_t> samples;
    if (std::optional<std::vector<uint8_t>> kept = RenderCache::read("sounds", key); kept && kept->size() % 4 == 0) {
      samples.resize(kept->size() / 2);
      std::memcpy(samples.data(), kept->data(), kept->size());
      return samples;
    }
    std::vector<float> mono = recipe.render(kRate);
    samples.resize(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i)
      samples[2 * i] = samples[2 * i + 1] = static_cast<int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32000));
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    RenderCache::write("sounds", key, bytes);
    return samples;
  }

  // Makes the clip's samples; on the renderer thread, outside the lock (a song takes a while).
  std::shared_ptr<ClipData> make(const std::string& name) {
    const Value* entry = lookup(name);
    auto data = std::make_shared<ClipData>();
    if (!entry) return data;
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
    data->samples = synthesised(*entry, recipe);
    if (!data->samples.empty())
      data->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(data->samples.data()),
                                      static_cast<Uint32>(data->samples.size() * sizeof(int16_t)));
    return data;
  }

  // Renders every clip once, those asked for first, the rest in manifest order.
  void render() {
    std::unique_lock lock(mutex);
    for (;;) {
      work.wait(lock, [&] { return stopping || !queue.empty(); });
      if (stopping) return;
      std::string name = queue.front();
      queue.pop_front();
      lock.unlock();
      std::shared_ptr<ClipData> data = make(name);
      lock.lock();
      clips[name] = data;
      owed.erase(name);
      startPending(name, data);
    }
  }

  // Lock held: the clip is rendered; its waiting voices start (a one-shot
  // only while it is still about on time, a loop always).
  void startPending(const std::string& name, const std::shared_ptr<ClipData>& data) {
    Clock::time_point now = Clock::now();
    std::vector<Pending> waiting;
    std::erase_if(pending, [&](const Pending& p) {
      if (p.clip != name) return false;
      waiting.push_back(p);
      return true;
    });
    for (const Pending& p : waiting)
      if (p.loop || now - p.asked < std::chrono::milliseconds(250)) start(p.voice, data, p.volume, p.pitch, p.loop);
  }

  // Lock held: asks for the clip next.
  void request(const std::string& name) {
    if (owed.count(name)) {
      auto it = std::find(queue.begin(), queue.end(), name);
      if (it == queue.end()) return;  // being rendered now
      queue.erase(it);
    }
    owed.insert(name);
    queue.push_front(name);
    work.notify_one();
  }

  // Lock held.
  void start(uint32_t voice, const std::shared_ptr<ClipData>& clip, float volume, float pitch, bool loop) {
    const ClipData& data = *clip;
    if (!data.chunk) return;
    // Looping voices may change pitch while they play, so they always go
    // through the resampler; so do one-shots that start off pitch 1.
    bool resampled = loop || std::fabs(pitch - 1) > 1e-3f;
    int channel = Mix_PlayChannel(-1, data.chunk, resampled ? -1 : 0);
    if (channel < 0) return;  // every channel is busy: this voice stays silent
    Voice v{channel, nullptr};
    if (resampled) {
      v.resampler = std::make_shared<Resampler>();
      v.resampler->clip = clip;
      v.resampler->pitch = std::fabs(pitch);
      v.resampler->loop = loop;
      Mix_RegisterEffect(channel, resample, resamplerDone, new std::shared_ptr<Resampler>(v.resampler));
    }
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    channelVoice[channel] = voice;
    voices[voice] = v;
  }

  // Lock held.
  void halt(uint32_t voice) {
    std::erase_if(pending, [voice](const Pending& p) { return p.voice == voice; });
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
  for (std::string& name : preload)
    if (impl->owed.insert(name).second) impl->queue.push_back(std::move(name));
  Impl* raw = impl.get();
  impl->renderer = std::thread([raw] { raw->render(); });
  return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio(std::move(impl)));
}

void SdlMixerAudio::play(uint32_t voice, const AudioClip& clip, float volume, float pitch, bool loop) {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->clips.find(clip.name());
  if (it != impl_->clips.end()) {
    impl_->start(voice, it->second, volume, pitch, loop);
    return;
  }
  // Not rendered yet: never here (the frame would wait), but next on the renderer.
  impl_->pending.push_back({voice, clip.name(), volume, pitch, loop, Impl::Clock::now()});
  impl_->request(clip.name());
}

void SdlMixerAudio::stop(uint32_t voice) {
  std::lock_guard lock(impl_->mutex);
  impl_->halt(voice);
}

void SdlMixerAudio::setVoice(uint32_t voice, float volume, float pitch) {
  std::lock_guard lock(impl_->mutex);
  for (Impl::Pending& p : impl_->pending)
    if (p.voice == voice) p.volume = volume, p.pitch = pitch;
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end() || impl_->channelVoice[it->second.channel] != voice) return;
  Mix_Volume(it->second.channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (it->second.resampler) it->second.resampler->pitch = std::fabs(pitch);
}

void SdlMixerAudio::setMasterVolume(float volume) {
  Mix_MasterVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlMixerAudio::finished(uint32_t voice) const {
  std::lock_guard lock(impl_->mutex);
  for (const Impl::Pending& p : impl_->pending)
    if (p.voice == voice) return false;
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return true;
  const Impl::Voice& v = it->second;
  if (impl_->channelVoice[v.channel] != voice || !Mix_Playing(v.channel)) return true;
  return v.resampler && v.resampler->done;
}

}  // namespace engine
