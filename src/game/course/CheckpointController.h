#pragma once
// The checkpoints of one level, in the order they are to be taken, and its
// finish confetti. When the level object is switched on it types the level's
// objective into the objective panel a character every 0.03 s (with the
// typing sound in the cargo mode), and 2 s after the last character brings up
// the panel's OK button. The characters are added to whatever the widget
// already shows.
#include <string>
#include <vector>

#include "engine/runtime/SceneSingleton.h"

namespace game {

class CheckpointController : public engine::Component, public engine::SceneSingleton<CheckpointController> {
  TREKMOOR_REFLECT(CheckpointController)
 public:
  static constexpr double kCharacterDelay = 0.03;  // game seconds
  static constexpr double kOkButtonDelay = 2;
  static const std::string kCargoObjective;

  std::vector<engine::GameObject*> checkPoints;
  engine::GameObject* confettiParticles = nullptr;
  bool cutsceneactive = false;  // cargo levels that open with the intro cut-scene

  // The sentence a level of `mode` with `checkpoints` checkpoints shows.
  static std::string objectiveFor(int32_t mode, size_t checkpoints);

  void awake() override;
  void Invokeone();

 private:
  engine::Task ObjectiveTextCharbyChar();

  std::string levelsObjectiveStore;
};

}  // namespace game
