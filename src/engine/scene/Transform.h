#pragma once
// Position, rotation and scale of a GameObject, relative to its parent, and
// the ordered list of its children.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : object_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *object_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
  }
  void setLocalRotation(Quat r) {
    localRotation_ = r.normalized();
    touch();
  }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
  }
  void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(Vec3 world);
  void setRotation(Quat world);

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 right() const { return rotation() * Vec3::right(); }

  // Turns about an axis of this transform's own frame.
  void rotateLocal(Vec3 axis, float degrees);
  // Turns position and orientation about a world point and axis.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

  Transform* parent() const { return parent_; }
  // Re-parents; with keepWorld the world pose stays where it is.
  void setParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  int siblingIndex() const;
  // Descendant by relative path "a/b/c"; nullptr when absent.
  Transform* find(std::string_view path) const;
  Transform* root();

  // A stamp that grows whenever this transform or one above it changes, so a
  // system can tell cheaply whether an object may have moved since it looked.
  uint64_t worldVersion() const;

 private:
  friend class GameObject;
  void touch() { version_ = ++changes_; }
  static inline uint64_t changes_ = 0;  // every change anywhere takes the next stamp
  uint64_t version_ = 0;
  GameObject* object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::one();
};

}  // namespace engine
