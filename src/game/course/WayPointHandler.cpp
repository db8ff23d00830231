/*
 * Starts the object on one waypoint and then, with each StopFollowPlayer call, turns it towards
 * the current waypoint and moves it along its own forward direction. The chain is a loop, with
 * pointer as the current index. start() must bring pointer into range, because the steps use it
 * unchecked.
 */
#include "game/course/WayPointHandler.h"

#include "engine/core/Clock.h"
#include "engine/core/Transcript.h"
#include "game/course/StoppingPointHandler.h"

TREKMOOR_REGISTER(game::WayPointHandler, "WayPointHandler", t) {
  using W = game::WayPointHandler;
  t.readOnly("WPdistance", &W::WPdistance);
  t.FIELD(WayPoints);
  t.FIELD(MoveSpeed);
  t.FIELD(RotationSpeed);
  t.readOnly("TargetPoint", &W::TargetPoint);
  t.FIELD(pointer);
  t.readOnly("TargetRotation", &W::TargetRotation);
}

namespace game {

int32_t WayPointHandler::waypointCount() const {
  return WayPoints ? static_cast<int32_t>(WayPoints->childCount()) : 0;
}

void WayPointHandler::start() {
  int32_t n = waypointCount();
  if (n == 0) return;
  if (pointer < 0 || pointer >= n) {
    engine::Log::warning(gameObject().path() + ": WayPointHandler.pointer " + std::to_string(pointer) +
                         " is not one of the " + std::to_string(n) + " waypoints; starting at 0");
    pointer = 0;
  }
  engine::Transform* first = WayPoints->child(static_cast<size_t>(pointer));
  transform().setPosition(first->position());
  transform().setRotation(first->rotation());
}

void WayPointHandler::StopFollowPlayer() {
  if (StoppingPointHandler* stop = StoppingPointHandler::Instance(); stop && stop->entered) return;
  int32_t n = waypointCount();
  if (n == 0) return;  // no chain to follow
  engine::Transform& self = transform();
  WPdistance = engine::distance(self.position(), WayPoints->child(static_cast<size_t>(pointer))->position());
  // The pointer advances only within reach. With 4 waypoints, reaching number 3 makes it 4, which
  // wraps to 0.
  if (WPdistance <= kReachDistance && ++pointer == n) pointer = 0;
  // This is the offset from the object to the waypoint, not a position.
  TargetPoint = WayPoints->child(static_cast<size_t>(pointer))->position() - self.position();
  TargetRotation = engine::Quat::lookRotation(TargetPoint, engine::Vec3::up());
  float dt = engine::Time::deltaTime();
  // Turns by a share of the remaining angle: at 0.02 s and RotationSpeed 2 that is 4 percent, so
  // the path curves through corners.
  self.setRotation(engine::Quat::slerp(self.rotation(), TargetRotation, dt * RotationSpeed));
  self.setPosition(self.position() + self.forward() * (dt * MoveSpeed));
}

}  // namespace game
