/*
 * Derives world poses from local ones on demand: position, rotation and scale recurse up the
 * parent chain, and nothing is cached. World setters convert back into the parent's frame and
 * store only local values. Each change takes a new stamp through touch(), which worldVersion()
 * reads along the chain.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

Vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? engine::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
  touch();
}

void Transform::setRotation(Quat world) {
  localRotation_ = parent_ ? (parent_->rotation().inverse() * world).normalized() : world.normalized();
  touch();
}

void Transform::rotateLocal(Vec3 axis, float degrees) {
  setLocalRotation(localRotation_ * Quat::angleAxis(degrees, axis));
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::angleAxis(degrees, axis);
  // q multiplies from the left because the axis is in world space; rotateLocal multiplies from the
  // right for the transform's own frame.
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 dir = worldTarget - position();
  if (length(dir) > 1e-6f) setRotation(Quat::lookRotation(dir, up));
}

Vec3 Transform::transformPoint(Vec3 local) const {
  return position() + rotation() * engine::scale(lossyScale(), local);
}

// Undoes transformPoint in reverse order: offset, rotation, then scale. An axis scaled to zero
// cannot be inverted and gives 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 d = rotation().inverse() * (world - position());
  auto safe = [](float v, float by) { return std::fabs(by) > 1e-12f ? v / by : 0.0f; };
  return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = parent;
  // The fresh stamp keeps worldVersion() growing even when the new ancestors carry older stamps
  // than the former ones.
  touch();
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
  }
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// An empty path returns this transform itself. Among siblings of the same name the first child
// wins.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

// Takes the newest stamp on the chain, so moving a parent needs no walk over its descendants.
uint64_t Transform::worldVersion() const {
  uint64_t v = version_;
  for (const Transform* t = parent_; t; t = t->parent_) v = std::max(v, t->version_);
  return v;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace engine
