/*
 * Builds scenes from the pack and swaps them under the running engine. Requests only note an index
 * or an AsyncLoad; endOfFrame() later builds the scene and passes it to switchTo(), so code of the
 * old scene is never unloaded in the middle of its own call. loadNow() takes the same two steps
 * without waiting. One direct request and one background load are held at a time, newer ones
 * replacing older, and a direct request beats the background load.
 */
#include "engine/runtime/SceneManager.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

SceneManager::SceneManager(Engine& engine, ContentLibrary& content, AssetLibrary& assets)
    : engine_(&engine), content_(&content), assets_(&assets) {}

SceneManager::~SceneManager() { closeAll(); }

void SceneManager::closeAll() {
  if (async_) async_->prepared_.reset();
  active_.reset();
}

void SceneManager::setPack(const std::string& name) { pack_ = &content_->pack(name); }

std::unique_ptr<Scene> SceneManager::buildScene(int index) {
  // The index is not checked here: callers must have a pack set and an index inside it.
  const SceneEntry& entry = pack_->scenes[static_cast<size_t>(index)];
  auto scene = std::make_unique<Scene>(engine_->scheduler(), entry.name, index);
  SceneBuilder builder(*content_, *assets_);
  std::vector<BuildIssue> issues = builder.build(entry.file, *scene);
  if (!issues.empty()) {
    std::string message = "scene \"" + entry.name + "\" has faults:";
    for (const BuildIssue& i : issues) message += "\n  " + i.text();
    throw ContentError{message};
  }
  return scene;
}

void SceneManager::switchTo(std::unique_ptr<Scene> scene) {
  // The old scene goes first, so that its singletons are gone when the new
  // scene's objects register.
  if (active_) {
    active_->unload();
    active_.reset();
  }
  // Comes before goLive(), so that what the new scene schedules there is kept.
  engine_->scheduler().clear();
  // Listeners run while no scene is active: Scenes::activeName() is empty and activeIndex() is -1.
  engine_->sceneChanged();
  active_ = std::move(scene);
  engine_->transcript().record("scene", {{"name", active_->name()}, {"index", active_->buildIndex()}});
  active_->goLive();
}

void SceneManager::loadNow(int index) {
  if (!pack_ || index < 0 || index >= static_cast<int>(pack_->scenes.size()))
    throw ContentError{"no scene #" + std::to_string(index) + " in the pack"};
  // Building comes first, so a ContentError leaves the active scene in place.
  switchTo(buildScene(index));
}

bool SceneManager::load(int index) {
  if (!pack_ || index < 0 || index >= static_cast<int>(pack_->scenes.size())) {
    Log::warning("scene #" + std::to_string(index) + " is not in the pack; not loaded");
    return false;
  }
  pendingIndex_ = index;
  return true;
}

bool SceneManager::load(const std::string& name) {
  int index = pack_ ? pack_->indexOf(name) : -1;
  if (index < 0) {
    Log::warning("scene \"" + name + "\" is not in the pack; not loaded");
    return false;
  }
  return load(index);
}

void SceneManager::reload() {
  if (active_) pendingIndex_ = active_->buildIndex();
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(const std::string& name) {
  auto op = std::make_shared<AsyncLoad>();
  op->name_ = name;
  op->index_ = pack_ ? pack_->indexOf(name) : -1;
  if (op->index_ < 0) {
    Log::warning("scene \"" + name + "\" is not in the pack; not loaded");
    return op;  // never progresses
  }
  if (async_) async_->abandoned_ = true;
  async_ = op;
  return op;
}

void SceneManager::endOfFrame() {
  if (pendingIndex_ >= 0) {
    int index = pendingIndex_;
    // Cleared before the switch, so that a load requested while the new scene goes live waits for
    // the next frame's end, and a build that throws is not tried again.
    pendingIndex_ = -1;
    if (async_) {
      async_->abandoned_ = true;
      async_.reset();
    }
    switchTo(buildScene(index));
    return;
  }
  if (!async_) return;
  // Building takes up this frame's end, so even a load already allowed to activate switches one
  // frame later at the earliest.
  if (!async_->prepared_) {
    // The building happens in one step; the switch waits for activation.
    async_->prepared_ = buildScene(async_->index_);
    async_->progress_ = 0.9f;
    return;
  }
  if (async_->allow_) {
    // Moved out first, so that a loadAsync() made by the new scene as it goes live is not
    // overwritten.
    std::shared_ptr<AsyncLoad> op = std::move(async_);
    switchTo(std::move(op->prepared_));
    op->progress_ = 1;
    op->done_ = true;
  }
}

void Scenes::load(const std::string& name) { Engine::current().scenes().load(name); }
void Scenes::load(int index) { Engine::current().scenes().load(index); }
void Scenes::reload() { Engine::current().scenes().reload(); }
std::shared_ptr<AsyncLoad> Scenes::loadAsync(const std::string& name) {
  return Engine::current().scenes().loadAsync(name);
}
std::string Scenes::activeName() {
  Scene* s = Engine::current().scenes().active();
  return s ? s->name() : std::string();
}
int Scenes::activeIndex() {
  Scene* s = Engine::current().scenes().active();
  return s ? s->buildIndex() : -1;
}

}  // namespace engine
