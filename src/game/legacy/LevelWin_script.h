#pragma once
// The outcomes of the truck's trigger volumes on the truck screens' gameplay
// scene, told by the tag of the volume met:
//   "LevelWin"       enter: show the parking bar (unless full); stay: fill it
//                    by `speed` a report, and win 2 s after it is full
//   "WinHit"         exit: the parking progress goes back to empty
//   "FailHit"        enter: the level is failed at once
//   "water"          exit: the level is failed 0.2 s later
//   "speed_breaker"  enter: the warning text shows for 3.5 s
// The progress lives in the two fill images. The win switches
// `parkingTrggrt` off, which ends the parking volume's reports.
#include "engine/scene/Reflection.h"

namespace engine {
class Image;
}

namespace game {

class GamePlayScript;

class LevelWin_script : public engine::Component {
  TREKMOOR_REFLECT(LevelWin_script)
 public:
  static constexpr float kOutcomeTimeScale = 0.001f;

  engine::GameObject* parkingTrggrt = nullptr;
  engine::GameObject* ParkingBar = nullptr;
  engine::GameObject* warning_text = nullptr;
  GamePlayScript* gps = nullptr;
  engine::Image* InnerParking = nullptr;
  engine::Image* parking_p_image = nullptr;

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  engine::Task warning();
  engine::Task WinDelay();
  engine::Task FailDelay();

  float speed = 0.01f;  // fill added per stay report
};

}  // namespace game
