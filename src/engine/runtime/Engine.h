#pragma once
// The running engine: clock, scheduler, scenes, input, audio, assets and the
// transcript, and the frame that drives them. One engine runs at a time;
// game code reaches it through the static facades (Time, Scenes, Input, ...).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transcript.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/UiEvents.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ContentLibrary.h"

namespace engine {

class Scene;
class Engine;

// Work attached to every engine as it is created (Registry<EngineAttachment>):
// services that live outside the scenes (ads, notifications) and follow its frames.
struct EngineAttachment {
  std::string name;
  std::function<void(Engine&)> attach;
};

class Engine {
 public:
  struct Options {
    std::string contentRoot;
    std::string pack = "main";
    uint64_t seed = 1;
  };

  explicit Engine(const Options& options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull();

  Clock& clock() { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  ContentLibrary& content() { return content_; }
  AssetLibrary& assets() { return assets_; }
  SceneManager& scenes() { return scenes_; }
  Scene* activeScene() const { return scenes_.active(); }
  InputState& input() { return input_; }
  InputBindings& bindings() { return bindings_; }
  AudioSystem& audio() { return audio_; }
  Transcript& transcript() { return transcript_; }
  RandomSource& random() { return random_; }
  UiEvents& uiEvents() { return uiEvents_; }

  UrlOpener* urlOpener() const { return urlOpener_.get(); }
  void setUrlOpener(std::unique_ptr<UrlOpener> opener) { urlOpener_ = std::move(opener); }
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Loads scene `index` of the pack (or the named one) at once.
  void start(int index = 0);
  void start(const std::string& sceneName);

  // One frame of `realDelta` real seconds (or several, see setFrameRepeat).
  void frame(double realDelta);
  // Each frame() call runs `n` frames of its delta one after another: a
  // replay played fast sees the very frames it would see at 1x.
  void setFrameRepeat(int n) { frameRepeat_ = n < 1 ? 1 : n; }
  int frameRepeat() const { return frameRepeat_; }
  // Runs once in the coming frame, where pointer events run (scripted presses).
  void post(std::function<void()> action) { posted_.push_back(std::move(action)); }
  // The application gained or lost focus (went to the background); the
  // active scene hears of it, and the state stays readable.
  void setFocus(bool focused);
  bool hasFocus() const { return focused_; }

  // Called on every scene switch, after the old scene is gone.
  void onSceneChange(std::function<void()> f) { sceneChangeListeners_.push_back(std::move(f)); }
  void sceneChanged();
  // Called at the very end of every frame, after any scene switch.
  void onFrameEnd(std::function<void()> f) { frameEndListeners_.push_back(std::move(f)); }

 private:
  // Sets (or clears) the services the static facades below the engine use.
  void lendServices(bool lend);
  void frameOnce(double realDelta);

  static Engine* current_;
  Clock clock_;
  Scheduler scheduler_;
  ContentLibrary content_;
  AssetLibrary assets_;
  Transcript transcript_;
  RandomSource random_;
  InputState input_;
  InputBindings bindings_;
  AudioSystem audio_;
  UiEvents uiEvents_;
  SceneManager scenes_;
  std::unique_ptr<UrlOpener> urlOpener_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> sceneChangeListeners_;
  std::vector<std::function<void()>> frameEndListeners_;
  bool quitRequested_ = false;
  bool focused_ = true;
  int frameRepeat_ = 1;
};

}  // namespace engine
