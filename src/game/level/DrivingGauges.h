#pragma once
// The driving HUD's gauges beside the level's own (time, coins): on the
// player's vehicle, every frame after it moved.
//
//   speedText, gearText, needle   speed in km/h, the gear ("R" reversing) and
//                                 a rev needle turned from needleFrom degrees
//                                 at idle to needleTo at the redline (positive
//                                 anticlockwise from straight up)
//   checkpointText                checkpoints taken of the level's total ("2/5")
//   arrow                         turned towards the next checkpoint, or the
//                                 goal (finish, hold point, drop zone) once
//                                 all are taken, as seen from the vehicle
//
// Each group's `*Group` object hides when its HudOptions entry is off.
#include <string>

#include "engine/scene/Reflection.h"

namespace engine {
class Text;
}

namespace game {

class DrivingGauges : public engine::Component {
  TREKMOOR_REFLECT(DrivingGauges)
 public:
  engine::GameObject* speedGroup = nullptr;
  engine::Text* speedText = nullptr;
  engine::Text* gearText = nullptr;
  engine::GameObject* needle = nullptr;
  float needleFrom = 120;
  float needleTo = -120;
  engine::GameObject* checkpointGroup = nullptr;
  engine::Text* checkpointText = nullptr;
  engine::GameObject* arrowGroup = nullptr;
  engine::GameObject* arrow = nullptr;

  void start() override;
  void lateUpdate() override;
  // The object the arrow points to: the current checkpoint, else the goal.
  engine::GameObject* nextTarget() const;

 private:
  void showSpeed();
  void showCheckpoints();
  void pointArrow();
};

}  // namespace game
