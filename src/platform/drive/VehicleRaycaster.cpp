/*
 * Answers a Bullet vehicle's wheel rays with the closest hit in the world, using a filter to
 * decide which objects count.
 */
#include "platform/drive/VehicleRaycaster.h"

namespace platform {

namespace {

struct SolidOnly : btCollisionWorld::ClosestRayResultCallback {
  SolidOnly(const btVector3& from, const btVector3& to, const btCollisionObject* chassis)
      : ClosestRayResultCallback(from, to), chassis(chassis) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Refusing these during the test lets the ray go on to the ground behind them; dropping the
    // closest hit afterwards would leave the wheel with nothing.
    if (o == chassis || !o->hasContactResponse()) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* chassis;
};

}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  SolidOnly ray(from, to, chassis_);
  world_->rayTest(from, to, ray);
  // Null means the ray found no ground, and result is then left untouched.
  if (!ray.hasHit()) return nullptr;
  result.m_hitPointInWorld = ray.m_hitPointWorld;
  result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
  result.m_distFraction = ray.m_closestHitFraction;
  return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace platform
