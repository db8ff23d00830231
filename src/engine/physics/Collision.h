#pragma once
// A solid contact that has just begun, as onCollisionEnter reports it to
// each of the two objects: the other collider and where and how hard they met.
#include <string>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

struct Collision {
  Collider* collider = nullptr;  // the other one
  Vec3 point{};                  // world contact point
  Vec3 normal{};                 // world, pointing from the other collider towards this object
  Vec3 relativeVelocity{};       // this object's velocity minus the other's, just before contact

  GameObject& gameObject() const { return collider->gameObject(); }
  const std::string& tag() const { return collider->tag(); }
  bool compareTag(const std::string& t) const { return collider->compareTag(t); }
  float relativeSpeed() const { return length(relativeVelocity); }
};

}  // namespace engine
