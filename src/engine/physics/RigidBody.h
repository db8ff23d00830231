#pragma once
// A body that physics moves: gravity, contacts and forces change its
// velocity each fixed step, and its object follows. It is built from the
// colliders on its object and on its children. A kinematic body is no longer
// moved by physics: switching it on freezes the body where it stands (its
// velocity drops to zero); scripts may still move its object, and it pushes
// what it meets. Units: kilograms, metres, seconds, radians.
#include "engine/scene/Reflection.h"

namespace engine {

class PhysicsWorld;
struct BodyEntry;

class RigidBody : public Component {
  TREKMOOR_REFLECT(RigidBody)
 public:
  float mass() const { return mass_; }
  void setMass(float kg);
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  // Linear and angular damping, 0 (none) to 1 (each a fraction lost per second).
  float drag() const { return drag_; }
  float angularDrag() const { return angularDrag_; }
  void setDrag(float linear, float angular);
  // Centre of mass, in the object's frame (lower is steadier for vehicles).
  Vec3 centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(Vec3 local);
  Vec3 worldCenterOfMass() const;
  // A body at rest may sleep (it wakes when touched); vehicles never do.
  bool canSleep() const { return canSleep_; }
  void setCanSleep(bool on);

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);
  // Forces act over the coming fixed step.
  // Puts the body at a pose, still, as if it had always been there: the
  // next step reports no trigger enter for volumes it is now in and no exit
  // for those it was taken out of (a vehicle set back on the road).
  void placeQuietly(Vec3 position, Quat rotation);

  void addForce(Vec3 force);
  void addForceAtPosition(Vec3 force, Vec3 worldPoint);
  void addTorque(Vec3 torque);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  void changed();

  float mass_ = 1;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  Vec3 centerOfMass_{};
  bool canSleep_ = true;
  Vec3 velocity_{};  // until the body is in the world
  Vec3 angularVelocity_{};
  PhysicsWorld* world_ = nullptr;
  BodyEntry* entry_ = nullptr;
};

}  // namespace engine
