#pragma once
// The wheels' rays: they hit solid ground and bodies, never triggers (a
// checkpoint volume is not a road) and never the vehicle's own chassis.
#include <btBulletDynamicsCommon.h>

namespace platform {

class VehicleRaycaster : public btVehicleRaycaster {
 public:
  VehicleRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : world_(&world), chassis_(&chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  btCollisionWorld* world_;
  const btCollisionObject* chassis_;
};

}  // namespace platform
