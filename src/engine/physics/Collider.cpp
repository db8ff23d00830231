/*
 * Ties a collider to its scene's physics world while it is enabled and passes each real change of
 * its fields on, so the world can rebuild the shape. While it is disabled, the setters just store
 * the value.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

TREKMOOR_REGISTER(engine::Collider, "Collider", t) {
  t.field("isTrigger", &engine::Collider::isTrigger_);
  t.field("center", &engine::Collider::center_);
}

namespace engine {

void Collider::setTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  shapeChanged();
}

void Collider::setCenter(Vec3 c) {
  if (center_ == c) return;
  center_ = c;
  shapeChanged();
}

Vec3 Collider::worldCenter() const {
  return transform().transformPoint(center_);
}
const std::string& Collider::tag() const {
  return gameObject().tag();
}
bool Collider::compareTag(const std::string& t) const {
  return gameObject().compareTag(t);
}
RigidBody* Collider::attachedRigidbody() const {
  return attached_;
}

void Collider::shapeChanged() {
  if (world_) world_->colliderChanged(*this);
}

void Collider::onEnable() {
  world_ = PhysicsWorld::of(scene());
  if (world_) world_->addCollider(*this);
}

void Collider::onDisable() {
  // Must run before world_ is cleared. The entry is dropped, so the next enable registers a new
  // one.
  if (world_) world_->removeCollider(*this);
  world_ = nullptr;
}

}  // namespace engine
