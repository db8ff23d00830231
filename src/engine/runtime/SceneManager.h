#pragma once
// Scene changes of the running engine. Every load is a request that takes
// effect at the end of the frame; only scenes named in the pack load.
#include <memory>
#include <string>

#include "engine/scene/ContentLibrary.h"

namespace engine {

class Engine;
class Scene;
class AssetLibrary;

// A background load. With activation held, progress stops at 0.9 and the
// load never reports done until activation is allowed.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool activationAllowed() const { return allow_; }
  void allowSceneActivation(bool allow) { allow_ = allow; }
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  int index_ = -1;
  float progress_ = 0;
  bool done_ = false;
  bool allow_ = false;
  bool abandoned_ = false;
  std::unique_ptr<Scene> prepared_;
};

class SceneManager {
 public:
  SceneManager(Engine& engine, ContentLibrary& content, AssetLibrary& assets);
  ~SceneManager();

  void setPack(const std::string& name);  // throws ContentError
  const Pack& pack() const { return *pack_; }
  Scene* active() const { return active_.get(); }

  // Loads at once (the first scene of a run). Throws ContentError.
  void loadNow(int index);
  // Requests; false (with a warning) for a scene the pack does not name.
  bool load(const std::string& name);
  bool load(int index);
  void reload();
  std::shared_ptr<AsyncLoad> loadAsync(const std::string& name);

  void endOfFrame();  // steps background loads, applies a pending switch
  // Unloads every scene (the engine does this first when it stops, while
  // components may still reach it).
  void closeAll();

 private:
  std::unique_ptr<Scene> buildScene(int index);  // throws ContentError
  void switchTo(std::unique_ptr<Scene> scene);

  Engine* engine_;
  ContentLibrary* content_;
  AssetLibrary* assets_;
  const Pack* pack_ = nullptr;
  std::unique_ptr<Scene> active_;
  int pendingIndex_ = -1;
  std::shared_ptr<AsyncLoad> async_;
};

// Game-facing view of the running engine's scene changes.
struct Scenes {
  static void load(const std::string& name);
  static void load(int index);
  static void reload();
  static std::shared_ptr<AsyncLoad> loadAsync(const std::string& name);
  static std::string activeName();
  static int activeIndex();
};

}  // namespace engine
