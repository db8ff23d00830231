#pragma once
// One loaded scene: its objects in creation order, the lifecycle of their
// components, and lookups. Frame phases are driven by the Engine:
//   pending starts -> fixed steps (fixedUpdate, systems) -> pending starts ->
//   update -> invocations and coroutines -> lateUpdate -> destroys.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Scheduler;

class Scene {
 public:
  Scene(Scheduler& scheduler, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool live() const { return live_; }

  // A new object, last child of parent (or last root). In a live scene it goes
  // active at once when its parent chain is active.
  GameObject* createObject(std::string name, Transform* parent = nullptr);
  void destroy(GameObject& object);  // at the end of the frame

  const std::vector<GameObject*>& roots() const { return roots_; }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  GameObject* find(std::string_view path) const;  // "Root/Child"
  // The first object of that name anywhere in the scene whose own active flag
  // and its parents' are all on (so it also finds objects while the scene is
  // still going live); inactive ones only on request.
  GameObject* findByName(std::string_view name, bool includeInactive = false) const;
  GameObject* findWithTag(const std::string& tag) const;  // active objects only
  std::vector<GameObject*> findAllWithTag(const std::string& tag) const;

  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
      if (o->destroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
      for (auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (o->destroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }
  // First component of a registered type (or subtype) on an active object.
  Component* findComponent(const TypeInfo& type, bool includeInactive = false) const;

  template <class S>
  S* system() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }

  // --- driven by the engine ---
  void goLive();  // awake/onEnable for everything active, in scene order
  void runPendingStarts();
  void fixedUpdate();
  void stepSystems(double dt);
  void update();
  void lateUpdate();
  void flushDestroys();
  void unload();  // onDisable/onDestroy for all, then frees every object
  void deliverFocus(bool focused);

  // --- used by GameObject and Component ---
  void refreshActivation(GameObject& object);
  void componentEnabledChanged(Component& c);
  void componentAttached(Component& c);
  uint64_t nextId() { return ++idCounter_; }

 private:
  void activate(GameObject& object);
  void deactivate(GameObject& object);
  void deliverEnable(Component& c);
  void deliverDisable(Component& c);
  void queueStart(Component& c);
  template <class F>
  void forEachRunning(F&& f);

  Scheduler* scheduler_;
  std::string name_;
  int buildIndex_;
  bool live_ = false;
  bool unloading_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> enabled_;  // components with onEnable delivered, by id
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  uint64_t idCounter_ = 0;
};

}  // namespace engine
