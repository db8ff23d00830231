#pragma once
// A named node of a scene: tag, active flag, transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;
struct TypeInfo;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name, uint64_t id);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(const std::string& tag) const { return tag_ == tag; }
  uint64_t id() const { return id_; }
  Scene& scene() const { return *scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  // "Root/Child/Grandchild", the form scene files and scripts use.
  std::string path() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  // Destroy was asked for; the object goes at the end of the frame.
  bool destroyPending() const { return destroyPending_; }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object and its descendants, depth first; inactive ones only on request.
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    collectInChildren<T>(*this, includeInactive, out);
    return out;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) {
    auto all = getComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  // First component whose registered type is the given one or derives from it.
  Component* getComponent(const TypeInfo& type) const;
  Component* getComponent(const std::string& typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* addComponent();
  Component* addComponent(const TypeInfo& type);

  std::weak_ptr<const void> lifeToken() const { return life_; }

 private:
  friend class Scene;
  template <class T>
  static void collectInChildren(GameObject& o, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !o.activeInHierarchy()) return;
    for (auto& c : o.components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : o.transform_.children())
      collectInChildren<T>(child->gameObject(), includeInactive, out);
  }
  Component* attach(std::unique_ptr<Component> c, const TypeInfo& type);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  uint64_t id_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<const void> life_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set by the scene when the object goes live
  bool destroyPending_ = false;
};

}  // namespace engine

template <class T>
T* engine::Component::getComponent() const {
  return object_->getComponent<T>();
}

#include "engine/scene/Reflection.h"
