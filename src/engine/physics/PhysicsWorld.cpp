// The scene's physics world. Sections:
//   set-up and registration   (addCollider, addBody, ...)
//   building                  (reconcile, attach, rebuildBody, makeShape)
//   the step                  (fixedStep, syncFromScene, writeBack)
//   reports                   (gatherTouches, compareTouches, deliver)
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "engine/assets/HeightField.h"
#include "engine/core/Transcript.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

constexpr int kColliderTag = 1;  // btCollisionObject user index: what its user pointer is
constexpr int kBodyTag = 2;
// Fixed objects skip one another: the static mask leaves out the static group, so ground and a
// fixed trigger never form a pair. Moving and kinematic objects meet everything.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kAllMask = btBroadphaseProxy::AllFilter;

Pose poseOf(const GameObject& o) {
  return {o.transform().position(), o.transform().rotation()};
}

// A trigger carried by a body never meets that body (Bullet keeps a plain list, so add once).
void ignoreCarrier(btCollisionObject& trigger, const btRigidBody& body) {
  if (trigger.checkCollideWith(&body)) trigger.setIgnoreCollisionCheck(&body, true);
}

}  // namespace

// ---- set-up and registration ----

std::unique_ptr<SceneSystem> makePhysicsWorld(Scene& scene) {
  return std::make_unique<PhysicsWorld>(scene);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene) {}

PhysicsWorld::~PhysicsWorld() {
  // The collider and body maps are declared after world_ and so are destroyed before it.
  // Everything is taken out here, or the Bullet world would be left holding pointers to freed
  // objects.
  if (!world_) return;
  for (auto& [id, e] : colliders_)
    if (e->object) world_->removeCollisionObject(e->object.get());
  for (auto& [id, b] : bodies_) removeFromWorld(*b);
}

PhysicsWorld* PhysicsWorld::of(Scene& scene) {
  return scene.system<PhysicsWorld>();
}

void PhysicsWorld::ensureWorld() {
  if (world_) return;
  // Made on first use: scenes without physics (menus) pay nothing.
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  // Bullet keeps these raw pointers. The members are declared in the order they are made here, so
  // the world is destroyed before the parts it uses.
  world_ =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity({0, -kGravity, 0});
  // Fixed ground and triggers keep their bounds until we move them.
  world_->setForceUpdateAllAabbs(false);
}

btDiscreteDynamicsWorld& PhysicsWorld::dynamics() {
  ensureWorld();
  return *world_;
}

void PhysicsWorld::addCollider(Collider& c) {
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->transform = &c.transform();
  e->id = c.id();
  // The same component id comes back when a collider is disabled and enabled again. The new serial
  // lets live() turn down a report meant for the earlier stay.
  e->serial = nextSerial_++;
  colliders_[c.id()] = std::move(e);
  // Nothing is built yet. Waiting for reconcile lets a body registered after this collider still
  // become its owner.
  dirty_ = true;
}

ColliderEntry* PhysicsWorld::takeOut(Collider& c) {
  auto it = colliders_.find(c.id());
  if (it == colliders_.end()) return nullptr;
  ColliderEntry& e = *it->second;
  // Picks out a solid that is part of a body's compound; ground and triggers have an object of
  // their own and need no body rebuilt. It is read before detach, which clears the owner.
  BodyEntry* owner = e.built && !e.object ? e.owner : nullptr;
  detach(e);
  // The compound still points at this shape: rebuild it before the shape goes.
  if (owner) rebuildBody(*owner);
  return &e;
}

void PhysicsWorld::removeCollider(Collider& c) {
  ColliderEntry* e = takeOut(c);
  if (!e) return;
  c.attached_ = nullptr;
  // The remembered pairs must go with the entry: compareTouches looks ids up with at(), which
  // throws for a missing one. It also means that no exit is reported for a removed collider.
  prune(e->id);
  colliders_.erase(c.id());
}

void PhysicsWorld::colliderChanged(Collider& c) {
  ColliderEntry* e = takeOut(c);
  if (!e) return;
  // Without a shape, attach has to make a new one. The entry keeps its serial and its remembered
  // pairs, so a trigger that still overlaps after the change gets a stay, not a second enter.
  e->shape.reset();
  e->unusable = false;
  dirty_ = true;
}

BodyEntry& PhysicsWorld::addBody(RigidBody& rb) {
  auto& slot = bodies_[rb.id()];
  if (!slot) {
    slot = std::make_unique<BodyEntry>();
    slot->component = &rb;
    slot->id = rb.id();
  }
  slot->enabled = true;
  slot->dirty = true;
  dirty_ = true;  // colliders below it now belong to it
  return *slot;
}

void PhysicsWorld::removeBody(RigidBody& rb) {
  auto it = bodies_.find(rb.id());
  if (it == bodies_.end()) return;
  BodyEntry& b = *it->second;
  // Cleared first, because ownerFor passes over bodies that are not enabled. The entry and its
  // Bullet body are kept, ready for addBody to switch on again.
  b.enabled = false;
  // The loop below goes through all colliders instead of solids, because detach erases from solids
  // and because carried triggers are not listed there.
  removeFromWorld(b);
  // Its colliders find their new place (another body above, or fixed) at the next build.
  for (auto& [id, e] : colliders_)
    if (e->built && e->owner == &b) detach(*e);
  b.solids.clear();
  dirty_ = true;
}

void PhysicsWorld::forgetBody(RigidBody& rb) {
  auto it = bodies_.find(rb.id());
  if (it == bodies_.end()) return;
  // Makes the colliders let go of their owner pointer before the entry is freed. It erases nothing
  // from bodies_, so the iterator still holds for the next line.
  removeBody(rb);
  bodies_.erase(it);
}

void PhysicsWorld::bodyChanged(RigidBody& rb) {
  auto it = bodies_.find(rb.id());
  // A disabled body needs no update now, since addBody marks it dirty when it returns.
  if (it == bodies_.end() || !it->second->enabled) return;
  // Applied at once: a body made kinematic in a trigger report stops right there.
  if (it->second->body && !dirty_)
    rebuildBody(*it->second);
  else
    it->second->dirty = dirty_ = true;
}

btRigidBody* PhysicsWorld::bulletBody(RigidBody& rb) {
  // May create the world and rebuild bodies, so the caller sees the state after all pending
  // changes.
  reconcile();
  auto it = bodies_.find(rb.id());
  if (it == bodies_.end() || !it->second->inWorld) return nullptr;
  return it->second->body.get();
}

// ---- building ----

void PhysicsWorld::reconcile() {
  if (!dirty_) return;
  dirty_ = false;
  ensureWorld();
  for (auto& [id, e] : colliders_) {
    // The owner is looked up afresh for each collider, since adding or removing a body changes the
    // nearest one without touching the collider. If a body appears between a collider and its old
    // owner, the collider is detached, which marks the old body dirty, and attached to the new
    // one.
    BodyEntry* owner = ownerFor(*e->collider);
    if (e->built && e->owner == owner) continue;
    if (e->built) detach(*e);
    attach(*e, owner);
  }
  // Runs after the colliders have settled, so a body that gains or loses several solids is rebuilt
  // once, with its final list.
  for (auto& [id, b] : bodies_)
    if (b->enabled && b->dirty) rebuildBody(*b);
}

BodyEntry* PhysicsWorld::ownerFor(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    auto* rb = t->gameObject().getComponent<RigidBody>();
    if (!rb) continue;
    auto it = bodies_.find(rb->id());
    if (it != bodies_.end() && it->second->enabled) return it->second.get();
  }
  return nullptr;
}

void PhysicsWorld::attach(ColliderEntry& e, BodyEntry* owner) {
  // Set even if nothing gets made, so that reconcile passes over a refused collider that has no
  // body above it. Below a body the null owner brings it back here each time, but unusable stops
  // it before a second warning.
  e.built = true;
  e.owner = nullptr;
  e.collider->attached_ = nullptr;
  // A finished shape survives detach and is used again; colliderChanged is what drops it. A
  // collider that changes bodies therefore costs no new shape.
  if (e.unusable || (!e.shape && !makeShape(e))) return;
  Collider& c = *e.collider;
  bool trigger = c.isTrigger();
  // Any enabled body above counts, a kinematic one too, and a concave trigger is refused as well.
  if (owner && e.shape->isConcave()) {
    Log::warning(c.typeName() + " on " + c.gameObject().path() +
                 " is fixed ground and cannot move with the rigid body above it; it is left out");
    e.unusable = true;
    return;
  }
  e.owner = owner;
  if (owner) c.attached_ = owner->component;
  if (owner && !trigger) {
    owner->solids.push_back(&e);
    owner->dirty = true;
    return;
  }
  // An object of its own: fixed ground, a fixed trigger, or a trigger carried by a body.
  e.object = trigger ? std::make_unique<btGhostObject>() : std::make_unique<btCollisionObject>();
  e.object->setCollisionShape(e.shape.get());
  e.object->setUserIndex(kColliderTag);
  e.object->setUserPointer(&e);
  int flags = e.object->getCollisionFlags();
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A plain Bullet collision object starts out static. A trigger that rides on a body moves every
  // time the body does, so it is marked kinematic instead.
  if (owner) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  e.object->setCollisionFlags(flags);
  // colliderPose starts from e.pose, so this has to be filled in first. The version stored with it
  // lets syncFromScene skip the collider until its transform changes.
  e.pose = poseOf(c.gameObject());
  e.seen = c.transform().worldVersion();
  Pose p = colliderPose(e);
  e.object->setWorldTransform(btTransform(bt(p.rotation), bt(p.position)));
  if (owner) {
    // Bullet skips a pair when both sides are inactive, so a sleeping carried trigger would miss
    // fixed triggers and sleeping bodies.
    e.object->forceActivationState(DISABLE_DEACTIVATION);
    // On a first build the body does not exist yet; rebuildBody then sets this up for its carried
    // triggers.
    if (owner->body) ignoreCarrier(*e.object, *owner->body);
    world_->addCollisionObject(e.object.get(), kKinematicGroup, kAllMask);
  } else {
    world_->addCollisionObject(e.object.get(), kStaticGroup, kStaticMask);
    // Asleep, as Bullet keeps fixed bodies: it refreshes their bounds only when we move them.
    e.object->setActivationState(ISLAND_SLEEPING);
  }
  placed_.insert(std::upper_bound(placed_.begin(), placed_.end(), &e, [](auto* a, auto* b) { return a->id < b->id; }),
                 &e);
}

void PhysicsWorld::detach(ColliderEntry& e) {
  if (e.object) {
    // Bullet holds a raw pointer to the object, so it leaves the world before the reset frees it.
    world_->removeCollisionObject(e.object.get());
    e.object.reset();
    std::erase(placed_, &e);
  } else if (e.owner) {
    std::erase(e.owner->solids, &e);
    e.owner->dirty = true;
  }
  e.owner = nullptr;
  e.built = false;
  e.collider->attached_ = nullptr;
}

void PhysicsWorld::removeFromWorld(BodyEntry& b) {
  if (!b.inWorld) return;
  world_->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::rebuildBody(BodyEntry& b) {
  ensureWorld();
  b.dirty = false;
  RigidBody& rb = *b.component;
  Vec3 oldVelocity{}, oldSpin{};
  // Velocities are carried over only from a body that is in the world. One that comes back starts
  // at rest, unless applyVelocity asks for the component's values.
  bool hadBody = b.inWorld;
  if (hadBody) {
    oldVelocity = fromBt(b.body->getLinearVelocity());
    oldSpin = fromBt(b.body->getAngularVelocity());
  }
  // Bullet fixes the collision group when a body is added and keeps contacts made with the old
  // shape. Taking the body out and adding it again below renews both.
  removeFromWorld(b);
  if (!b.enabled) return;

  GameObject& o = rb.gameObject();
  b.pose = poseOf(o);
  b.seen = o.transform().worldVersion();
  Quat inverse = b.pose.rotation.inverse();
  // The place in this list becomes the child index in the compound, and sideOf uses that index to
  // find the collider again. The list must therefore not be reordered without a rebuild.
  std::sort(b.solids.begin(), b.solids.end(), [](auto* x, auto* y) { return x->id < y->id; });
  b.compound = std::make_unique<btCompoundShape>(false);
  for (ColliderEntry* s : b.solids) {
    const Collider& c = *s->collider;
    Pose cp = poseOf(c.gameObject());
    Vec3 centre = cp.position + cp.rotation * scale(c.transform().lossyScale(), c.center());
    // A Bullet body's origin is its centre of mass, so children are placed relative to that. With
    // an unrotated body at (10, 0, 0), a centre of mass of (0, 1, 0) and a collider centred at
    // (12, 3, 0), the child sits at (2, 2, 0).
    Vec3 local = inverse * (centre - b.pose.position) - rb.centerOfMass();
    b.compound->addChildShape(btTransform(bt((inverse * cp.rotation).normalized()), bt(local)), s->shape.get());
  }
  btCollisionShape* shape = b.compound.get();
  // Bullet needs some shape for the inertia and bounds. The small sphere touches nothing, because
  // such a body is added below with a mask of 0.
  if (b.solids.empty()) {
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
    shape = b.placeholder.get();
  }

  bool kinematic = rb.isKinematic();
  // Bullet takes mass 0 to mean immovable, so a dynamic body gets at least 0.0001 even if its
  // component says 0 or less.
  float mass = kinematic ? 0.0f : std::max(rb.mass(), 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (b.solids.empty())
      b.placeholder->calculateLocalInertia(mass, inertia);
    else
      b.compound->calculateLocalInertia(mass, inertia);
  }
  btTransform start(bt(b.pose.rotation), bt(b.pose.position + b.pose.rotation * rb.centerOfMass()));
  // Made once and refitted on later rebuilds, so a pointer from bulletBody stays the same until
  // the body is forgotten or the world ends.
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyTag);
    b.body->setUserPointer(&b);
  }
  btRigidBody& body = *b.body;
  body.setCollisionShape(shape);
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  body.setDamping(rb.drag(), rb.angularDrag());
  body.setFlags(rb.useGravity() ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // The flag stops Bullet from giving the body the world's gravity when it is added, but does not
  // remove gravity the body already has.
  if (!rb.useGravity()) body.setGravity({0, 0, 0});
  body.setWorldTransform(start);
  // Bullet derives a kinematic body's velocity from the gap between this transform and the current
  // one. Setting both alike keeps a rebuild from looking like a sudden move.
  body.setInterpolationWorldTransform(start);
  Vec3 velocity = b.applyVelocity ? rb.velocity_ : oldVelocity;
  Vec3 spin = b.applyVelocity ? rb.angularVelocity_ : oldSpin;
  b.applyVelocity = false;
  if (kinematic) velocity = spin = {};  // frozen where it stands
  body.setLinearVelocity(bt(velocity));
  body.setAngularVelocity(bt(spin));
  body.setInterpolationLinearVelocity(bt(velocity));
  body.setInterpolationAngularVelocity(bt(spin));
  body.clearForces();
  body.forceActivationState(kinematic || !rb.canSleep() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body.setDeactivationTime(0);
  if (b.solids.empty())
    world_->addRigidBody(&body, kMovingGroup, 0);
  else
    world_->addRigidBody(&body, kinematic ? kKinematicGroup : kMovingGroup, kAllMask);
  if (!rb.useGravity()) body.setGravity({0, 0, 0});
  b.inWorld = true;
  // Carried triggers must not report the body they ride on.
  for (auto& [id, e] : colliders_)
    if (e->object && e->owner == &b) ignoreCarrier(*e->object, body);
}

bool PhysicsWorld::makeShape(ColliderEntry& e) {
  const Collider& c = *e.collider;
  ShapeDesc d = c.shape();
  auto refuse = [&](const std::string& why) {
    Log::warning(c.typeName() + " on " + c.gameObject().path() + ": " + why + "; it is left out");
    e.unusable = true;
    return false;
  };
  switch (d.kind) {
    case ShapeDesc::Kind::Box: {
      Vec3 h{std::fabs(d.halfExtents.x), std::fabs(d.halfExtents.y), std::fabs(d.halfExtents.z)};
      // Written as a negated test so that NaN is refused along with zero.
      if (!(h.x > 0 && h.y > 0 && h.z > 0)) return refuse("a box needs a size above 0 on every axis");
      auto box = std::make_unique<btBoxShape>(bt(h));
      // A box with a smallest half extent of 0.02 gets a margin of 0.01; from 0.08 upwards it is
      // 0.04.
      box->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));  // thin boxes keep their size
      e.shape = std::move(box);
      return true;
    }
    case ShapeDesc::Kind::Sphere:
      if (!(d.radius > 0)) return refuse("a sphere needs a radius above 0");
      e.shape = std::make_unique<btSphereShape>(d.radius);
      return true;
    case ShapeDesc::Kind::Capsule: {
      if (!(d.radius > 0)) return refuse("a capsule needs a radius above 0");
      // The height is taken from tip to tip, while Bullet wants the distance between the cap
      // centres: height 2 and radius 0.5 give 1. A height below the diameter gives 0, which is a
      // sphere.
      float between = std::max(0.0f, d.height - 2 * d.radius);
      if (d.axis == 0)
        e.shape = std::make_unique<btCapsuleShapeX>(d.radius, between);
      else if (d.axis == 2)
        e.shape = std::make_unique<btCapsuleShapeZ>(d.radius, between);
      else
        e.shape = std::make_unique<btCapsuleShape>(d.radius, between);
      return true;
    }
    case ShapeDesc::Kind::Terrain: {
      if (!d.terrain) return refuse("it needs a Terrain on the same object");
      const HeightField& t = *d.terrain;
      e.heights = t.heights();  // the shape reads this copy for as long as it lives
      auto field = std::make_unique<btHeightfieldTerrainShape>(t.samplesX(), t.samplesZ(), e.heights.data(),
                                                               t.minHeight(), t.maxHeight(), 1, false);
      // The field is made with one unit between samples and stretched to the real spacing here;
      // the heights are already in world units.
      field->setLocalScaling({t.spacingX(), 1, t.spacingZ()});
      field->setMargin(0.04f);
      e.shape = std::move(field);
      return true;
    }
    case ShapeDesc::Kind::Mesh: {
      const auto& v = *d.vertices;
      const auto& tri = *d.triangles;
      if (tri.empty() || tri.size() % 3 != 0) return refuse("triangles must hold three vertex indices per triangle");
      for (size_t i = 0; i < tri.size(); ++i)
        if (tri[i] < 0 || static_cast<size_t>(tri[i]) >= v.size())
          return refuse("triangle index " + std::to_string(tri[i]) + " (entry " + std::to_string(i) +
                        ") is outside the " + std::to_string(v.size()) + " vertices");
      e.points.clear();
      for (const Vec3& p : v) e.points.push_back(bt(scale(p, d.scale)));
      e.indices = tri;
      // Bullet reads both arrays in place, so they are filled before their addresses are taken and
      // must not be resized while the shape lives. points[0] exists, because a valid index needs
      // at least one vertex.
      e.meshData = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(tri.size() / 3), e.indices.data(), static_cast<int>(3 * sizeof(int32_t)),
          static_cast<int>(e.points.size()), e.points[0].m_floats, static_cast<int>(sizeof(btVector3)));
      e.shape = std::make_unique<btBvhTriangleMeshShape>(e.meshData.get(), true);
      return true;
    }
  }
  return false;
}

Pose PhysicsWorld::colliderPose(const ColliderEntry& e) const {
  const Collider& c = *e.collider;
  if (c.shape().kind == ShapeDesc::Kind::Terrain) {
    // Bullet centres a heightfield on its middle, half way up its height range.
    const HeightField& t = *c.gameObject().getComponent<HeightField>();
    // The object stands at the field's low corner: 65 samples 2 apart put the middle 64 along x,
    // and heights from 0 to 10 put it 5 up. The object's rotation is not applied.
    Vec3 middle{t.spacingX() * static_cast<float>(t.samplesX() - 1) * 0.5f, (t.minHeight() + t.maxHeight()) * 0.5f,
                t.spacingZ() * static_cast<float>(t.samplesZ() - 1) * 0.5f};
    return {e.pose.position + middle, Quat{}};
  }
  return {e.pose.position + e.pose.rotation * scale(c.transform().lossyScale(), c.center()), e.pose.rotation};
}

// ---- the step ----

void PhysicsWorld::fixedStep(double dt) {
  // Past this line a world is certain to exist: if there was none, something is pending and
  // reconcile makes it.
  if (!world_ && !dirty_) return;
  reconcile();
  syncFromScene();
  // With 0 as the substep limit Bullet advances by exactly dt, instead of cutting the time into
  // ticks of its own.
  world_->stepSimulation(static_cast<btScalar>(dt), 0);
  writeBack();
  gatherTouches();
  // All events are worked out before the first handler runs. Handlers may remove colliders, so
  // deliver looks both sides up again for each event.
  for (const Event& ev : compareTouches()) deliver(ev);
}

void PhysicsWorld::syncFromScene() {
  for (auto& [id, b] : bodies_) {
    if (!b->inWorld) continue;
    b->velocityBefore = b->body->getLinearVelocity();
    const Transform& tf = b->component->transform();
    if (tf.worldVersion() == b->seen) continue;
    b->seen = tf.worldVersion();
    Pose p = poseOf(b->component->gameObject());
    // A newer version alone does not prove a move. With the pose unchanged, a sleeping body is
    // left asleep.
    if (p == b->pose) continue;
    // A script moved the object: the body goes there.
    b->pose = p;
    btTransform t(bt(p.rotation), bt(p.position + p.rotation * b->component->centerOfMass()));
    b->body->setWorldTransform(t);
    // A dynamic body is set down without gaining speed from the jump, and is woken. A kinematic
    // one keeps its old interpolation transform, so Bullet sees the move as speed: 0.1 in a step
    // of 0.02 s counts as 5 per second and pushes what it meets.
    if (!b->component->isKinematic()) {
      b->body->setInterpolationWorldTransform(t);
      b->body->activate(true);
    }
    world_->updateSingleAabb(b->body.get());
  }
  // Carried triggers follow here too. Their objects moved with the body at the last write-back, so
  // in this step they stand where the body starts.
  for (ColliderEntry* e : placed_) {
    uint64_t version = e->transform->worldVersion();
    if (version == e->seen) continue;  // nothing at or above it moved
    e->seen = version;
    Pose p = poseOf(e->collider->gameObject());
    if (p == e->pose) continue;
    e->pose = p;
    Pose at = colliderPose(*e);
    e->object->setWorldTransform(btTransform(bt(at.rotation), bt(at.position)));
    world_->updateSingleAabb(e->object.get());
  }
}

void PhysicsWorld::writeBack() {
  for (auto& [id, b] : bodies_) {
    // Kinematic bodies take their pose from the scene, and sleeping ones have not moved.
    if (!b->inWorld || b->component->isKinematic() || !b->body->isActive()) continue;
    const btTransform& t = b->body->getWorldTransform();
    Quat r = fromBt(t.getRotation()).normalized();
    Transform& tf = b->component->transform();
    tf.setPosition(fromBt(t.getOrigin()) - r * b->component->centerOfMass());
    tf.setRotation(r);
    // Read back from the transform, not copied from Bullet: rounding under a parent may alter the
    // value, and the difference would pass for a script's move.
    b->pose = poseOf(b->component->gameObject());
    b->seen = tf.worldVersion();  // our own write is no move by a script
  }
}

// ---- reports ----

ColliderEntry* PhysicsWorld::sideOf(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex() == kColliderTag) return static_cast<ColliderEntry*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyTag) return nullptr;
  auto* b = static_cast<BodyEntry*>(o->getUserPointer());
  // The index is good only while solids matches the compound, which reconcile ensures before each
  // step. Without a usable index the collider is known only if the body has just one.
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->solids.size())
    return b->solids[static_cast<size_t>(childIndex)];
  return b->solids.size() == 1 ? b->solids[0] : nullptr;
}

void PhysicsWorld::gatherTouches() {
  touches_.clear();
  int count = dispatcher_->getNumManifolds();
  for (int m = 0; m < count; ++m) {
    const btPersistentManifold* mf = dispatcher_->getManifoldByIndexInternal(m);
    int points = mf->getNumContacts();
    // Bullet keeps a manifold for objects whose bounds overlap, even when the shapes do not touch.
    if (points == 0) continue;
    const btManifoldPoint& first = mf->getContactPoint(0);
    ColliderEntry* a = sideOf(mf->getBody0(), first.m_index0);
    ColliderEntry* b = sideOf(mf->getBody1(), first.m_index1);
    // Parts of one body do not report each other. The null test matters because fixed colliders
    // have no owner, which does not make them one body.
    if (!a || !b || a == b || (a->owner && a->owner == b->owner)) continue;
    bool trigger = a->collider->isTrigger() || b->collider->isTrigger();
    Vec3 point = fromBt(first.getPositionWorldOnB()), normal = fromBt(first.m_normalWorldOnB);
    if (trigger) {
      bool overlapping = false;
      // Bullet also keeps points that are close but still apart, at a distance above 0. One point
      // below 0 is enough: distances of 0.01 and -0.02 count as an overlap.
      for (int p = 0; p < points && !overlapping; ++p) overlapping = mf->getContactPoint(p).getDistance() < 0;
      if (!overlapping) continue;
    } else {
      auto moving = [](const ColliderEntry* e) { return e->owner && !e->owner->component->isKinematic(); };
      if (!moving(a) && !moving(b)) continue;
    }
    // Bullet may list a pair either way round, so the lower id goes first to give the same key
    // every step. Ids 7 and 3 with normal (0, 1, 0) become the key (3, 7) with normal (0, -1, 0).
    if (a->id > b->id) {
      std::swap(a, b);
      normal = -normal;
    }
    touches_.push_back({{a->id, b->id}, trigger, point, normal});
  }
  // compareTouches relies on this order to walk the old and new pairs side by side. A pair with
  // several manifolds is then cut down to one touch.
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
  touches_.erase(
      std::unique(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
      touches_.end());
}

const std::vector<PhysicsWorld::Event>& PhysicsWorld::compareTouches() {
  std::vector<Event>& events = events_;
  std::vector<PairKey>& triggers = nextTriggers_;
  std::vector<PairKey>& solids = nextSolids_;
  events.clear();
  triggers.clear();
  solids.clear();
  auto serial = [this](uint64_t id) { return colliders_.at(id)->serial; };
  size_t old = 0;
  // Both lists are sorted, so one pass sorts out the triggers. With old pairs (1,2), (1,5), (3,4)
  // and new ones (1,2), (2,6), the result is stay for (1,2), exit for (1,5), enter for (2,6), and
  // exit for (3,4) from the last call with null.
  auto exitsBefore = [&](const PairKey* key) {
    for (; old < triggerPairs_.size() && (!key || triggerPairs_[old] < *key); ++old)
      events.push_back(
          {Report::Exit, triggerPairs_[old], serial(triggerPairs_[old].a), serial(triggerPairs_[old].b), {}, {}});
  };
  for (const Touch& t : touches_) {
    if (t.trigger) {
      exitsBefore(&t.key);
      bool stays = old < triggerPairs_.size() && triggerPairs_[old] == t.key;
      if (stays) ++old;
      events.push_back(
          {stays ? Report::Stay : Report::Enter, t.key, serial(t.key.a), serial(t.key.b), t.point, t.normal});
      triggers.push_back(t.key);
    } else {
      // Solid pairs report only their beginning, so a contact that lasts or ends gives no event.
      if (!std::binary_search(solidPairs_.begin(), solidPairs_.end(), t.key))
        events.push_back({Report::Collide, t.key, serial(t.key.a), serial(t.key.b), t.point, t.normal});
      solids.push_back(t.key);
    }
  }
  exitsBefore(nullptr);
  // A body placed quietly keeps its new overlaps as if it had always had them.
  auto quiet = [this](uint64_t id) {
    const ColliderEntry& e = *colliders_.at(id);
    return e.owner && e.owner->quiet;
  };
  // Stay and collide reports still go out. The new pair is already in the trigger list, so an
  // overlap silenced now is a stay in the next step.
  std::erase_if(events, [&](const Event& ev) {
    return (ev.kind == Report::Enter || ev.kind == Report::Exit) && (quiet(ev.key.a) || quiet(ev.key.b));
  });
  for (auto& [id, b] : bodies_) b->quiet = false;
  // Solid touches do not flush earlier exits, so a collide for (2,3) may stand before an exit for
  // (1,9) until this sort.
  std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
  triggerPairs_.swap(triggers);
  solidPairs_.swap(solids);
  return events;
}

ColliderEntry* PhysicsWorld::live(uint64_t id, uint64_t serial) const {
  auto it = colliders_.find(id);
  return it != colliders_.end() && it->second->serial == serial ? it->second.get() : nullptr;
}

void PhysicsWorld::prune(uint64_t colliderId) {
  auto involves = [colliderId](const PairKey& k) { return k.a == colliderId || k.b == colliderId; };
  std::erase_if(triggerPairs_, involves);
  std::erase_if(solidPairs_, involves);
}

void PhysicsWorld::deliver(const Event& ev) {
  ColliderEntry* a = live(ev.key.a, ev.serialA);
  ColliderEntry* b = live(ev.key.b, ev.serialB);
  if (!a || !b) return;  // one left the world earlier in this step
  Collider& ca = *a->collider;
  Collider& cb = *b->collider;
  // Uses the velocity from before the step, as the solver has already changed the current one.
  // Fixed colliders count as still.
  auto velocityOf = [](const ColliderEntry* e) {
    return e->owner && e->owner->inWorld ? fromBt(e->owner->velocityBefore) : Vec3{};
  };
  // The collider's object hears it, and the body's object when that is another one.
  auto tell = [&](Collider& self, auto&& call) {
    std::vector<GameObject*> targets{&self.gameObject()};
    if (RigidBody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0])
      targets.push_back(&rb->gameObject());
    for (GameObject* o : targets) {
      // Works on a copy, because a handler may add components to the object during the loop.
      // Whether a component is active is checked just before its call, so one switched off by an
      // earlier handler is passed over.
      std::vector<Component*> comps;
      for (auto& c : o->components()) comps.push_back(c.get());
      for (Component* c : comps)
        if (c->isActiveAndEnabled()) call(*c);
    }
  };
  auto both = [&](auto&& call) {
    tell(ca, [&](Component& c) { call(c, cb); });
    tell(cb, [&](Component& c) { call(c, ca); });
  };
  switch (ev.kind) {
    case Report::Enter:
      both([](Component& c, Collider& other) { c.onTriggerEnter(other); });
      break;
    case Report::Stay:
      both([](Component& c, Collider& other) { c.onTriggerStay(other); });
      break;
    case Report::Exit:
      both([](Component& c, Collider& other) { c.onTriggerExit(other); });
      break;
    case Report::Collide: {
      Vec3 va = velocityOf(a), vb = velocityOf(b);
      // Each side gets the contact from its own view. For a body falling at (0, -3, 0) onto still
      // ground, the body is told (0, -3, 0) and the ground (0, 3, 0). Both are filled in before
      // any handler runs.
      Collision forA{&cb, ev.point, ev.normal, va - vb};
      Collision forB{&ca, ev.point, -ev.normal, vb - va};
      tell(ca, [&](Component& c) { c.onCollisionEnter(forA); });
      tell(cb, [&](Component& c) { c.onCollisionEnter(forB); });
      break;
    }
  }
}

}  // namespace engine
