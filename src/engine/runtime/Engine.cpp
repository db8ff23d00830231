#include "engine/runtime/Engine.h"

#include <cstdlib>
#include <iostream>

#include "engine/core/Current.h"
#include "engine/scene/Scene.h"

namespace engine {

Engine* Engine::current_ = nullptr;

Engine::Engine(const Options& options)
    : content_(options.contentRoot), assets_(content_), random_(options.seed), scenes_(*this, content_, assets_) {
  if (current_) {
    std::cerr << "trekmoor: a second engine was started while one runs\n";
    std::abort();
  }
  current_ = this;
  lendServices(true);
  transcript_.setClock([this](TranscriptEvent& e) {
    e.frame = clock_.frameCount();
    e.gameTime = clock_.gameTime();
    e.realTime = clock_.realTime();
  });
  // A pack that cannot be read throws out of here, and no destructor runs:
  // the engine must not stay registered as the running one.
  try {
    scenes_.setPack(options.pack);
    for (const EngineAttachment& a : Registry<EngineAttachment>::global()) a.attach(*this);
  } catch (...) {
    scheduler_.clear();
    lendServices(false);
    current_ = nullptr;
    throw;
  }
}

Engine::~Engine() {
  scenes_.closeAll();  // components leaving may still call the engine
  audio_.stopAll();
  scheduler_.clear();
  lendServices(false);
  current_ = nullptr;
}

void Engine::lendServices(bool lend) {
  Current<Clock>::set(lend ? &clock_ : nullptr);
  Current<Scheduler>::set(lend ? &scheduler_ : nullptr);
  Current<Transcript>::set(lend ? &transcript_ : nullptr);
  Current<RandomSource>::set(lend ? &random_ : nullptr);
  Current<InputState>::set(lend ? &input_ : nullptr);
  Current<InputBindings>::set(lend ? &bindings_ : nullptr);
  Current<AudioSystem>::set(lend ? &audio_ : nullptr);
}

Engine& Engine::current() {
  if (!current_) {
    std::cerr << "trekmoor: no engine is running\n";
    std::abort();
  }
  return *current_;
}

Engine* Engine::currentOrNull() { return current_; }

void Engine::start(int index) { scenes_.loadNow(index); }

void Engine::start(const std::string& sceneName) {
  int index = scenes_.pack().indexOf(sceneName);
  if (index < 0) throw ContentError{"scene \"" + sceneName + "\" is not in pack \"" + scenes_.pack().name + "\""};
  scenes_.loadNow(index);
}

void Engine::sceneChanged() {
  uiEvents_.reset();
  for (auto& f : sceneChangeListeners_) f();
}

void Engine::setFocus(bool focused) {
  focused_ = focused;
  // The window sees no key going up while it is away, so let go of them all.
  if (!focused) input_.releaseAll();
  if (Scene* s = activeScene()) s->deliverFocus(focused);
}

void Engine::frame(double realDelta) {
  // The count is read again after every frame, so a change ends the run of them.
  frameOnce(realDelta);
  for (int i = 1; i < frameRepeat_ && !quitRequested_; ++i) frameOnce(realDelta);
}

void Engine::frameOnce(double realDelta) {
  clock_.beginFrame(realDelta);
  scheduler_.setFrame(clock_.frameCount());
  input_.beginFrame();
  Scene* scene = activeScene();
  if (!scene) return;

  scene->runPendingStarts();
  while (clock_.takeFixedStep()) {
    clock_.setInFixedStep(true);
    scene->fixedUpdate();
    scene->stepSystems(Clock::kFixedStep);
    clock_.setInFixedStep(false);
  }
  scene->runPendingStarts();

  uiEvents_.process(*scene, input_, bindings_);
  std::vector<std::function<void()>> posted;
  posted.swap(posted_);
  for (auto& action : posted) action();

  scene->update();
  scheduler_.runDue(clock_.gameTime(), clock_.realTime());
  scene->lateUpdate();
  audio_.update(clock_.unscaledDeltaTime());
  scene->flushDestroys();
  scenes_.endOfFrame();
  for (auto& f : frameEndListeners_) f();
}

}  // namespace engine
