/*
 * Runs a scene's objects through their lifecycle: awake, onEnable, start, per-frame callbacks,
 * onDisable, onDestroy and finally freeing. Changes of activity funnel through refreshActivation,
 * which compares the wanted state with the cached one and calls activate or deactivate down the
 * tree. These keep enabled_ sorted by id and fill startQueue_, which runPendingStarts must drain
 * before a component receives frame callbacks. Destruction is deferred: destroy only marks and
 * queues, and flushDestroys later frees. User callbacks can change the scene at almost any step,
 * so loops work on copies or by index and flags are tested again after each call.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Reflection.h"

namespace engine {

Scene::Scene(Scheduler& scheduler, std::string name, int buildIndex)
    : scheduler_(&scheduler), name_(std::move(name)), buildIndex_(buildIndex) {
  // Systems are made before the scene has any objects. A kind may return null from make, and then
  // this scene simply goes without it.
  for (const SceneSystemKind& kind : Registry<SceneSystemKind>::global())
    if (auto system = kind.make(*this)) systems_.push_back(std::move(system));
}

Scene::~Scene() {
  if (!objects_.empty()) unload();
}

GameObject* Scene::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextId()));
  GameObject* o = objects_.back().get();
  if (parent) {
    o->transform().setParent(parent, false);
  } else {
    roots_.push_back(o);
  }
  if (live_) refreshActivation(*o);
  return o;
}

// The whole subtree is marked at once, so lookups and frame callbacks skip it from now on, but
// only its top is queued because flushDestroys walks the subtree again. A child destroyed earlier
// keeps its own entry, which comes before its parent's.
void Scene::destroy(GameObject& object) {
  if (object.destroyPending_) return;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyPending_ = true;
    for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
  }
  destroyQueue_.push_back(&object);
}

// Splits off the first segment: "A/B/C" looks for a root "A" and asks its transform for "B/C". If
// that root lacks the rest, a later root of the same name is tried.
GameObject* Scene::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (GameObject* r : roots_) {
    if (r->name() != head) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

GameObject* Scene::findByName(std::string_view name, bool includeInactive) const {
  auto flaggedActive = [](const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
      if (!t->gameObject().activeSelf()) return false;
    return true;
  };
  for (auto& o : objects_)
    if (o->name() == name && !o->destroyPending() && (includeInactive || flaggedActive(*o))) return o.get();
  return nullptr;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy() && !o->destroyPending() && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->activeInHierarchy() && !o->destroyPending() && o->tag() == tag) out.push_back(o.get());
  return out;
}

Component* Scene::findComponent(const TypeInfo& type, bool includeInactive) const {
  for (auto& o : objects_) {
    if (o->destroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
    if (Component* c = o->getComponent(type)) return c;
  }
  return nullptr;
}

// ---- activation ----

void Scene::goLive() {
  // Must be set before the loop, since refreshActivation leaves everything inactive while it is
  // false.
  live_ = true;
  std::vector<GameObject*> roots = roots_;
  for (GameObject* r : roots) refreshActivation(*r);
}

void Scene::refreshActivation(GameObject& object) {
  Transform* parent = object.transform().parent();
  bool should = live_ && !unloading_ && object.activeSelf_ &&
                (parent ? parent->gameObject().activeInHierarchy_ : true);
  if (should == object.activeInHierarchy_) return;
  if (should)
    activate(object);
  else
    deactivate(object);
}

void Scene::activate(GameObject& object) {
  // Set before any callback, so that children and components added by one see an active parent.
  object.activeInHierarchy_ = true;
  // Copies: a callback may add components or children.
  std::vector<Component*> comps;
  for (auto& c : object.components_) comps.push_back(c.get());
  for (Component* c : comps) {
    // The previous component's callbacks may have switched this object off or destroyed it, which
    // ends the walk.
    if (!object.activeInHierarchy_ || object.destroyPending_) return;
    // awoken_ is never reset here, so awake runs once even if the object is later deactivated and
    // activated again.
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
    }
    if (!object.activeInHierarchy_ || object.destroyPending_) return;
    if (c->enabled_ && !c->enableDelivered_) deliverEnable(*c);
  }
  std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) {
    if (!object.activeInHierarchy_) return;
    refreshActivation(child->gameObject());
  }
}

void Scene::deactivate(GameObject& object) {
  object.activeInHierarchy_ = false;
  scheduler_->stopForObject(&object);
  std::vector<Component*> comps;
  for (auto& c : object.components_) comps.push_back(c.get());
  for (Component* c : comps)
    if (c->enableDelivered_) deliverDisable(*c);
  std::vector<Transform*> children = object.transform().children();
  // The parent's flag is already false, so this switches off each child that was active, after its
  // parent.
  for (Transform* child : children) refreshActivation(child->gameObject());
}

void Scene::deliverEnable(Component& c) {
  c.enableDelivered_ = true;
  // Keeps enabled_ ordered by id whatever the order of enabling: with ids 3, 7 and 9 present, id 5
  // goes between 3 and 7.
  auto pos = std::lower_bound(enabled_.begin(), enabled_.end(), &c,
                              [](Component* a, Component* b) { return a->id_ < b->id_; });
  enabled_.insert(pos, &c);
  c.onEnable();
  if (!c.started_) queueStart(c);
}

void Scene::deliverDisable(Component& c) {
  c.enableDelivered_ = false;
  auto it = std::find(enabled_.begin(), enabled_.end(), &c);
  if (it != enabled_.end()) enabled_.erase(it);
  c.onDisable();
}

void Scene::queueStart(Component& c) {
  // Disabling and enabling again before the first start must not queue the component twice.
  if (c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.push_back(&c);
}

void Scene::componentEnabledChanged(Component& c) {
  if (!c.object_->activeInHierarchy_ || c.object_->destroyPending_) return;
  if (c.enabled_ && !c.enableDelivered_) deliverEnable(c);
  if (!c.enabled_ && c.enableDelivered_) deliverDisable(c);
}

void Scene::componentAttached(Component& c) {
  // The id must exist before deliverEnable sorts by it. On an inactive object this is all that
  // happens; activate calls awake later.
  c.id_ = nextId();
  if (!c.object_->activeInHierarchy_ || c.object_->destroyPending_) return;
  c.awoken_ = true;
  c.awake();
  if (c.enabled_ && c.object_->activeInHierarchy_ && !c.enableDelivered_) deliverEnable(c);
}

// ---- frame phases ----

void Scene::runPendingStarts() {
  // Starts may enable further components; those start in this same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // Cleared even when the start is skipped, so a component disabled in the meantime can be
    // queued again by its next onEnable.
    c->startQueued_ = false;
    if (c->started_ || !c->enableDelivered_ || c->object_->destroyPending_) continue;
    c->started_ = true;
    c->start();
  }
  startQueue_.clear();
}

template <class F>
void Scene::forEachRunning(F&& f) {
  // Components enabled during the pass wait for a later one; those disabled during it are skipped
  // by the flag test.
  std::vector<Component*> snapshot = enabled_;
  for (Component* c : snapshot)
    if (c->enableDelivered_ && c->started_ && !c->object_->destroyPending_) f(*c);
}

void Scene::fixedUpdate() {
  forEachRunning([](Component& c) { c.fixedUpdate(); });
}

void Scene::stepSystems(double dt) {
  for (auto& s : systems_) s->fixedStep(dt);
}

void Scene::update() {
  forEachRunning([](Component& c) { c.update(); });
}

void Scene::lateUpdate() {
  forEachRunning([](Component& c) { c.lateUpdate(); });
}

void Scene::deliverFocus(bool focused) {
  forEachRunning([focused](Component& c) { c.onApplicationFocus(focused); });
}

void Scene::flushDestroys() {
  // onDisable and onDestroy may destroy more objects. These land in the emptied queue and are
  // handled by another round.
  while (!destroyQueue_.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(destroyQueue_);
    for (GameObject* top : batch) {
      // Deactivate first (onDisable), then onDestroy depth first.
      top->activeSelf_ = false;
      refreshActivation(*top);
      std::vector<GameObject*> order;
      std::vector<GameObject*> stack{top};
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
      }
      for (GameObject* o : order)
        for (auto& c : o->components_)
          if (c->awoken_) c->onDestroy();
      // Detached before it is freed, so the surviving parent keeps no child entry for it.
      if (top->transform().parent()) {
        top->transform().setParent(nullptr, false);
      }
      roots_.erase(std::remove(roots_.begin(), roots_.end(), top), roots_.end());
      for (GameObject* o : order) {
        for (auto& s : systems_) s->onObjectDestroyed(*o);
        // Drops raw pointers to components that are about to be freed with their object.
        std::erase_if(startQueue_, [o](Component* c) { return c->object_ == o; });
      }
      std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p) {
        return std::find(order.begin(), order.end(), p.get()) != order.end();
      });
    }
  }
}

void Scene::unload() {
  // Everything goes: disable all, then destroy all, then free.
  std::vector<GameObject*> roots = roots_;
  // Forces every object's wanted state to inactive without touching its own activeSelf_ flag.
  unloading_ = true;
  for (GameObject* r : roots) refreshActivation(*r);
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (c->awoken_) c->onDestroy();
  for (auto& o : objects_)
    for (auto& s : systems_) s->onObjectDestroyed(*o);
  startQueue_.clear();
  destroyQueue_.clear();
  enabled_.clear();
  // Children are owned by the scene's list too; free leaves first.
  while (!objects_.empty()) objects_.pop_back();
  roots_.clear();
  live_ = false;
}

}  // namespace engine
