/*
 * Keeps a body's settings and forwards motion to its Bullet body. Enabling joins the scene's
 * physics world and obtains the shared entry; setters store a value, then report the change
 * through changed(). Velocities have two homes: the live body while the entry is in the world, the
 * fields otherwise. Disabling copies them back to the fields, and destruction drops both pointers.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

TREKMOOR_REGISTER(engine::RigidBody, "RigidBody", t) {
  t.field("mass", &engine::RigidBody::mass_);
  t.field("isKinematic", &engine::RigidBody::isKinematic_);
  t.field("useGravity", &engine::RigidBody::useGravity_);
  t.field("drag", &engine::RigidBody::drag_);
  t.field("angularDrag", &engine::RigidBody::angularDrag_);
  t.field("centerOfMass", &engine::RigidBody::centerOfMass_);
  t.field("canSleep", &engine::RigidBody::canSleep_);
  t.field("velocity", &engine::RigidBody::velocity_);
}

namespace engine {

void RigidBody::onEnable() {
  world_ = PhysicsWorld::of(scene());
  if (world_) entry_ = &world_->addBody(*this);
}

void RigidBody::onDisable() {
  // Both velocities must be read before removeBody, while the live body can still supply them; the
  // flag marks the saved values as waiting to be applied.
  if (world_) {
    // Its velocity survives a deactivation, as the body is taken out as it moves.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    if (entry_) entry_->applyVelocity = true;
    world_->removeBody(*this);
  }
}

void RigidBody::onDestroy() {
  if (world_) world_->forgetBody(*this);
  world_ = nullptr;
  entry_ = nullptr;
}

// Does nothing before the first enable or after destruction, when only the fields hold the
// settings.
void RigidBody::changed() {
  if (world_ && entry_) world_->bodyChanged(*this);
}

void RigidBody::setMass(float kg) {
  mass_ = kg;
  changed();
}

void RigidBody::setKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  changed();
}

void RigidBody::setUseGravity(bool on) {
  useGravity_ = on;
  changed();
}

void RigidBody::setDrag(float linear, float angular) {
  drag_ = linear;
  angularDrag_ = angular;
  changed();
}

void RigidBody::setCenterOfMass(Vec3 local) {
  centerOfMass_ = local;
  changed();
}

void RigidBody::setCanSleep(bool on) {
  canSleep_ = on;
  changed();
}

// Scale is not applied: at position (10, 0, 0), unrotated, a local centre of (0, -0.5, 0) gives
// (10, -0.5, 0).
Vec3 RigidBody::worldCenterOfMass() const {
  return transform().position() + transform().rotation() * centerOfMass_;
}

Vec3 RigidBody::velocity() const {
  if (entry_ && entry_->inWorld) return fromBt(entry_->body->getLinearVelocity());
  return isKinematic_ ? Vec3{} : velocity_;
}

Vec3 RigidBody::angularVelocity() const {
  if (entry_ && entry_->inWorld) return fromBt(entry_->body->getAngularVelocity());
  return isKinematic_ ? Vec3{} : angularVelocity_;
}

void RigidBody::placeQuietly(Vec3 position, Quat rotation) {
  transform().setPosition(position);
  transform().setRotation(rotation);
  setVelocity({});
  setAngularVelocity({});
  if (entry_) entry_->quiet = true;
}

void RigidBody::setVelocity(Vec3 v) {
  if (isKinematic_) return;  // a kinematic body moves only where its object is put
  velocity_ = v;
  if (entry_ && entry_->inWorld) {
    entry_->body->setLinearVelocity(bt(v));
    // Bullet does not move a sleeping body, so it is woken for the new velocity to take effect.
    entry_->body->activate(true);
  } else if (entry_) {
    entry_->applyVelocity = true;
  }
}

void RigidBody::setAngularVelocity(Vec3 w) {
  if (isKinematic_) return;
  angularVelocity_ = w;
  if (entry_ && entry_->inWorld) {
    entry_->body->setAngularVelocity(bt(w));
    entry_->body->activate(true);
  } else if (entry_) {
    entry_->applyVelocity = true;
  }
}

void RigidBody::addForce(Vec3 force) {
  if (!world_ || isKinematic_) return;
  if (btRigidBody* b = world_->bulletBody(*this)) {
    b->applyCentralForce(bt(force));
    b->activate(true);
  }
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint) {
  if (!world_ || isKinematic_) return;
  if (btRigidBody* b = world_->bulletBody(*this)) {
    // Bullet wants the point relative to the centre of mass, in world axes: a centre at (0, 1, 0)
    // and a point at (2, 1, 0) give (2, 0, 0).
    b->applyForce(bt(force), bt(worldPoint) - b->getCenterOfMassPosition());
    b->activate(true);
  }
}

void RigidBody::addTorque(Vec3 torque) {
  if (!world_ || isKinematic_) return;
  if (btRigidBody* b = world_->bulletBody(*this)) {
    b->applyTorque(bt(torque));
    b->activate(true);
  }
}

}  // namespace engine
