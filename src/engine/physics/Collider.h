#pragma once
// Base of the colliders: the shape an object has in its scene's physics
// world. A collider belongs to the nearest RigidBody on its object or above
// it and moves with that body; without one it is fixed ground, moved only
// when a script moves its object. A trigger collider catches overlaps instead
// of colliding: the components of both objects get onTriggerEnter, then
// onTriggerStay once per fixed step, then onTriggerExit, each with the other
// collider (a collider on a body's child reports to the body's object too).
// A report needs a rigid body on at least one side. Deactivating or
// destroying the collider's object takes it out of the world silently.
#include <string>
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {

class RigidBody;
class PhysicsWorld;
class HeightField;

// What the world builds a collider's shape from, already scaled.
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Terrain, Mesh };
  Kind kind = Kind::Box;
  Vec3 halfExtents{};  // Box
  float radius = 0;    // Sphere, Capsule
  float height = 0;    // Capsule: distance between the centres of its two caps
  int axis = 1;        // Capsule: 0 x, 1 y, 2 z
  const HeightField* terrain = nullptr;  // Terrain: the ground on the same object
  Vec3 scale = Vec3::one();                     // Mesh
  const std::vector<Vec3>* vertices = nullptr;  // Mesh
  const std::vector<int32_t>* triangles = nullptr;
  bool concave() const { return kind == Kind::Terrain || kind == Kind::Mesh; }
};

class Collider : public Component {
  TREKMOOR_REFLECT(Collider)
 public:
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool on);
  // Offset of the shape's centre from the object, in the object's frame.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  Vec3 worldCenter() const;

  // The collider's object's tag.
  const std::string& tag() const;
  bool compareTag(const std::string& t) const;
  // The body this collider moves with, if any.
  RigidBody* attachedRigidbody() const;

  virtual ShapeDesc shape() const = 0;

  void onEnable() override;
  void onDisable() override;

 protected:
  // After a shape field changed: the world builds the shape again.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Vec3 center_{};
  PhysicsWorld* world_ = nullptr;
  RigidBody* attached_ = nullptr;  // kept by the world
};

}  // namespace engine
