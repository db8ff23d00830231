#pragma once
// The physics world of one scene, on Bullet. Not for game code: components
// use RigidBody and the colliders; modules built on Bullet (the driving
// package) reach the Bullet objects here.
//
// Each fixed step: pending colliders and bodies join the world; objects that
// scripts moved are carried over; Bullet steps once (0.02 s, no substeps);
// moving bodies write their pose back to their objects; then the overlaps
// and contacts are compared with the step before, giving trigger enter /
// stay / exit and collision-enter reports, delivered in collider order.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Scene;
class GameObject;
class Transform;
class Collider;
class RigidBody;
struct BodyEntry;

struct Pose {
  Vec3 position{};
  Quat rotation{};
  bool operator==(const Pose&) const = default;
};

struct ColliderEntry {
  Collider* collider = nullptr;
  uint64_t id = 0;      // the component's id: the order of reports
  uint64_t serial = 0;  // tells a re-added collider from its earlier self
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;  // Mesh: the triangles the shape reads
  std::vector<float> heights;                            // Terrain: the samples the shape reads
  std::vector<int32_t> indices;
  std::vector<btVector3> points;
  std::unique_ptr<btCollisionObject> object;  // own object: fixed ground, or a trigger
  BodyEntry* owner = nullptr;                 // the body it moves with
  bool built = false;
  bool unusable = false;  // its shape cannot be made (warned once)
  Pose pose;              // of its object at the last sync (own objects)
  uint64_t seen = 0;      // its transform's world version then
  const Transform* transform = nullptr;
};

struct BodyEntry {
  RigidBody* component = nullptr;
  uint64_t id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // a body with no solid collider
  std::vector<ColliderEntry*> solids;          // compound children, in order
  bool enabled = false;
  bool inWorld = false;
  bool dirty = true;
  bool applyVelocity = true;          // hand the component's velocities over at the next build
  Pose pose;                          // of its object at the last sync or write-back
  uint64_t seen = 0;                  // its transform's world version then
  btVector3 velocityBefore{0, 0, 0};  // at the start of the step, for collision reports
  bool quiet = false;                 // placed by a script: no trigger enter or exit next step
};

class PhysicsWorld : public SceneSystem {
 public:
  static constexpr float kGravity = 9.8f;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  static PhysicsWorld* of(Scene& scene);

  void fixedStep(double dt) override;

  // Called by the components.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);
  BodyEntry& addBody(RigidBody& rb);
  void removeBody(RigidBody& rb);
  void forgetBody(RigidBody& rb);
  void bodyChanged(RigidBody& rb);

  // For modules built on Bullet.
  btDiscreteDynamicsWorld& dynamics();
  // The body's Bullet object with pending changes applied; null while the
  // body is not in the world.
  btRigidBody* bulletBody(RigidBody& rb);

 private:
  enum class Report { Enter, Stay, Exit, Collide };
  struct PairKey {
    uint64_t a, b;
    auto operator<=>(const PairKey&) const = default;
  };
  struct Touch {
    PairKey key;
    bool trigger;
    Vec3 point, normal;  // normal from b towards a
  };
  struct Event {
    Report kind;
    PairKey key;
    uint64_t serialA, serialB;
    Vec3 point, normal;
  };

  void ensureWorld();
  void reconcile();
  BodyEntry* ownerFor(const Collider& c) const;
  void attach(ColliderEntry& e, BodyEntry* owner);
  void detach(ColliderEntry& e);
  // Takes a collider out of the world and rebuilds the body that carried it;
  // null for a collider the world does not hold.
  ColliderEntry* takeOut(Collider& c);
  void rebuildBody(BodyEntry& b);
  void removeFromWorld(BodyEntry& b);
  bool makeShape(ColliderEntry& e);
  Pose colliderPose(const ColliderEntry& e) const;
  void syncFromScene();
  void writeBack();
  void gatherTouches();
  const std::vector<Event>& compareTouches();
  void deliver(const Event& ev);
  ColliderEntry* live(uint64_t id, uint64_t serial) const;
  ColliderEntry* sideOf(const btCollisionObject* o, int childIndex) const;
  void prune(uint64_t colliderId);

  Scene* scene_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  // Ordered by component id, so every pass runs in the same order each run.
  std::map<uint64_t, std::unique_ptr<ColliderEntry>> colliders_;
  std::map<uint64_t, std::unique_ptr<BodyEntry>> bodies_;
  std::vector<ColliderEntry*> placed_;  // colliders with an object of their own, in id order
  bool dirty_ = false;
  uint64_t nextSerial_ = 1;

  std::vector<Touch> touches_;
  std::vector<PairKey> triggerPairs_;               // overlapping after the last step
  std::vector<PairKey> solidPairs_;                 // touching after the last step
  std::vector<PairKey> nextTriggers_, nextSolids_;  // kept to spare an allocation each step
  std::vector<Event> events_;
};

}  // namespace engine
