/*
 * Keeps an object's own state and owns its components, leaving the effects on the running scene to
 * Scene. setActive flips only this object's flag and then asks the scene to refresh activation,
 * and a new component is announced to the scene once it is stored.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, uint64_t id)
    : scene_(&scene), name_(std::move(name)), id_(id), transform_(*this), life_(std::make_shared<char>(0)) {}

GameObject::~GameObject() = default;

// Each parent's name goes in front while walking up: "C" becomes "B/C", then "A/B/C".
std::string GameObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
  return p;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->refreshActivation(*this);
}

Component* GameObject::getComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->type().isA(type)) return c.get();
  return nullptr;
}

Component* GameObject::getComponent(const std::string& typeName) const {
  const TypeInfo* t = TypeRegistry::instance().find(typeName);
  return t ? getComponent(*t) : nullptr;
}

Component* GameObject::addComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  return attach(type.create(), type);
}

Component* GameObject::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
  Component* raw = c.get();
  // Object and type must be set before componentAttached, since the component's accessors
  // dereference both.
  raw->object_ = this;
  raw->type_ = &type;
  components_.push_back(std::move(c));
  scene_->componentAttached(*raw);
  return raw;
}

}  // namespace engine
