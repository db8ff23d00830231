#pragma once
// Drives a DriveVehicle through a course by itself, seeing only what a
// player sees: where things are and how its own vehicle moves; it never
// moves the vehicle by hand. Its target is the nearest active object with
// the first of `targetTags` that any active object carries (checkpoints
// before the finish, ...). It heads there at its vehicle's own pace, slowing
// for turns as far as that vehicle's grip asks. Targets
// with one of `holdTags` are zones to stop and stay in: it arrives slowly
// and holds the brakes inside. With no target it stops. When it gains no
// ground on its target for `stuckSeconds` it reports "stuck" (transcript
// and log warning), backs up with the wheels turned the other way, and tries
// again; stuck a second time without gaining ground, it also asks for the
// vehicle to be recovered (RecoveryRequests), as a player presses recover.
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
  // Its pace on the straight: this share of the vehicle's top speed, never
  // above cruiseSpeed km/h (0: no cap). Into a turn it slows to what the
  // tyres hold on the arc to the target: cornerGrip of their grip, no
  // slower than cornerSpeed km/h.
  float paceShare = 0.5f;
  float cruiseSpeed = 0;
  float cornerGrip = 0.3f;
  float cornerSpeed = 14;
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
  float paceFor(const DriveVehicle& v, float turn, float dist) const;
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
  int stuckHere_ = 0;  // stuck reports since it last gained ground
};

}  // namespace platform
