#include "game/level/LevelController.h"

// Only what the course objects and the timer call so far; the level's own
// start-up and outcomes replace these bodies.
TREKMOOR_REGISTER(game::LevelController, "LevelController", t) {
  using L = game::LevelController;
  t.handler("LevelCompleted", &L::LevelCompleted);
  t.handler("LevelFailed", &L::LevelFailed);
  t.handler("TimeUpPanel", &L::TimeUpPanel);
}

namespace game {

void LevelController::awake() {
  registerInstance(this);
}
void LevelController::onEnable() {}
void LevelController::start() {}

void LevelController::LevelCompleted() {
  levelOver_ = true;
}
void LevelController::LevelFailed() {
  levelOver_ = true;
}
void LevelController::TimeUpPanel() {
  levelOver_ = true;
}

}  // namespace game
