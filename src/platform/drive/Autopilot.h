#pragma once
// Drives a DriveVehicle through a course by itself, seeing only what a
// player sees: where things are and how its own vehicle moves; it never
// moves the vehicle by hand. Its target is the nearest active object with
// the first of `targetTags` that any active object carries (checkpoints
// before the finish, ...). It heads there, slowing for sharp turns. Targets
// with one of `holdTags` are zones to stop and stay in: it arrives slowly
// and holds the brakes inside. With no target it stops. When it gains no
// ground on its target for `stuckSeconds` it reports "stuck" (transcript
// and log warning), backs up with the wheels turned the other way, and tries
// again.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Reflection.h"

namespace platform {

class DriveVehicle;

class Autopilot : public engine::Component {
  TREKMOOR_REFLECT(Autopilot)
 public:
  DriveVehicle* vehicle = nullptr;  // unset: the one on this object, else the player's
  std::vector<std::string> targetTags{"checkpoint", "Finish", "Finishcargo", "HoldPoint", "LevelWin"};
  std::vector<std::string> holdTags{"Finishcargo", "HoldPoint", "LevelWin"};
  float cruiseSpeed = 45;  // km/h on the straight
  float cornerSpeed = 14;  // km/h when the target is off to the side
  float holdRadius = 2;    // metres from a zone's centre at which it stops
  float stuckSeconds = 4;

  engine::GameObject* target() const { return target_.get(); }
  bool holding() const { return holding_; }
  int stuckCount() const { return stuck_; }

  void fixedUpdate() override;
  void onDisable() override;

 private:
  DriveVehicle* driven() const;
  void chooseTarget();
  engine::Vec3 aimPoint() const;
  bool isHoldTarget() const;
  void note(const std::string& event, engine::Value::Object extra = {});

  engine::Handle<engine::GameObject> target_;
  std::string targetTag_;
  bool holding_ = false;
  int sinceChoice_ = 0;      // fixed steps since the target was last chosen
  float bestDistance_ = 0;   // nearest it has come to this target
  float sinceProgress_ = 0;  // seconds since it last came a metre nearer
  float backingUp_ = 0;      // seconds of backing up left
  float lastSteer_ = 0;
  int stuck_ = 0;
};

}  // namespace platform
