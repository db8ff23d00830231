#pragma once
// A follower that drives round a closed chain of waypoints (the children of
// `WayPoints`, in order) for ever: it moves along its own heading at
// `MoveSpeed` while that heading turns towards the current waypoint, so it
// drives curves like a vehicle, and it takes the next waypoint once within
// 5 units of the current one. It stands still while the player's vehicle is
// inside the scene's stopping point; a scene without one never halts it.
#include "engine/scene/Reflection.h"

namespace game {

class WayPointHandler : public engine::Component {
  TREKMOOR_REFLECT(WayPointHandler)
 public:
  static constexpr float kReachDistance = 5;

  engine::Transform* WayPoints = nullptr;
  float MoveSpeed = 0;
  float RotationSpeed = 1;
  int32_t pointer = 0;  // the current waypoint; the scene's value is the first one

  void start() override;
  void update() override { StopFollowPlayer(); }
  void StopFollowPlayer();

 private:
  int32_t waypointCount() const;

  float WPdistance = 0;
  engine::Vec3 TargetPoint{};
  engine::Quat TargetRotation{};
};

}  // namespace game
