#pragma once
// A volume that halts a waypoint follower and its spinning wheels while the
// player's vehicle stands in it, and lets them go 1.8 s of game time after
// the vehicle has left. Every follower of the scene looks at the flag of the
// stopping point that started last (SingletonRule::LatestStarted).
#include <vector>

#include "engine/core/Handle.h"
#include "engine/runtime/SceneSingleton.h"
#include "engine/scene/Reflection.h"

namespace game {

class WayPointHandler;
class HeliFanRotation;

class StoppingPointHandler
    : public engine::Component,
      public engine::SceneSingleton<StoppingPointHandler, engine::SingletonRule::LatestStarted> {
  TREKMOOR_REFLECT(StoppingPointHandler)
 public:
  static constexpr double kReleaseDelay = 1.8;

  WayPointHandler* wph = nullptr;
  bool entered = false;  // the player's vehicle is inside
  std::vector<HeliFanRotation*> wheelRot;

  void start() override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void WheelRotationEnableDisable(bool wheelState);

 private:
  engine::Task MovingSpeed();
};

}  // namespace game
