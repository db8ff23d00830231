#pragma once
// Base of every behaviour attached to a GameObject. The engine calls the
// lifecycle hooks below; see Scene for the exact order within a frame.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Coroutine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
struct TypeInfo;
struct WorkOwner;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  // False for a component made on its own, outside any object (a tool's scratch copy).
  bool attached() const { return object_ != nullptr; }
  Transform& transform() const;
  Scene& scene() const;
  const TypeInfo& type() const { return *type_; }
  const std::string& typeName() const;
  uint64_t id() const { return id_; }
  std::weak_ptr<const void> lifeToken() const { return life_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* getComponent() const;

  // Calls a registered handler of this component by name on game time.
  void invoke(const std::string& handler, double delay);
  void invokeRepeating(const std::string& handler, double first, double period);
  void cancelInvoke();
  void cancelInvoke(const std::string& handler);
  bool isInvoking(const std::string& handler) const;

  // Runs the sequence up to its first wait now; the rest follows on later frames.
  void startCoroutine(Task task);
  void stopAllCoroutines();

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onApplicationFocus(bool) {}

 private:
  friend class GameObject;
  friend class Scene;

  WorkOwner workOwner() const;  // this component, as the scheduler knows it

  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::shared_ptr<const void> life_;
  uint64_t id_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableDelivered_ = false;  // onEnable ran and onDisable has not
  bool started_ = false;
  bool startQueued_ = false;
};

}  // namespace engine

#include "engine/scene/GameObject.h"
