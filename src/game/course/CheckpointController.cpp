/*
 * Builds the level's objective sentence from the selected mode and the checkpoint count as the
 * object wakes, then hands it to a coroutine that types it and schedules the OK button. The
 * widgets come from UiObjectHandler and are skipped when absent, so the timing runs on without
 * them.
 */
#include "game/course/CheckpointController.h"

#include "engine/core/Clock.h"
#include "game/level/UiObjectHandler.h"
#include "game/progress/GameMode.h"
#include "game/progress/PlayerPrefsHandler.h"

TREKMOOR_REGISTER(game::CheckpointController, "CheckpointController", t) {
  using C = game::CheckpointController;
  t.FIELD(checkPoints);
  t.FIELD(confettiParticles);
  t.readOnly("levelsObjectiveStore", &C::levelsObjectiveStore);
  t.FIELD(cutsceneactive);
  t.handler("Invokeone", &C::Invokeone);
}

namespace game {

const std::string CheckpointController::kCargoObjective =
    " DROP THE CARGO TO THE DESTINATION AND PICKUP CHECKPOINTS AND COINS BAG!!!";

std::string CheckpointController::objectiveFor(int32_t mode, size_t checkpoints) {
  if (GameMode::isCargo(mode)) return kCargoObjective;
  return " PICKUP " + std::to_string(checkpoints) + " CHECKPOINTS AND COINS BAG AND ENJOY YOUR JOURNEY!!!";
}

void CheckpointController::awake() {
  // A second controller removes its own object but still types: the level
  // that switched it on shows its objective either way.
  registerInstance(this);
  int32_t mode = PlayerPrefsHandler::SelectedModeNumber();
  // The sentence must be stored before the coroutine starts, since the coroutine reads it from the
  // member.
  levelsObjectiveStore = objectiveFor(mode, checkPoints.size());
  UiObjectHandler* ui = UiObjectHandler::Instance();
  if (GameMode::isCargo(mode) && ui && ui->typingSound) ui->typingSound->play();
  startCoroutine(ObjectiveTextCharbyChar());
}

engine::Task CheckpointController::ObjectiveTextCharbyChar() {
  UiObjectHandler* ui = UiObjectHandler::Instance();
  engine::Text* text = ui ? ui->objectiveText : nullptr;
  // The wait follows each character, so 100 characters take at least 3 game seconds, and the
  // button's delay counts from the end of the last wait.
  for (char c : levelsObjectiveStore) {
    if (text) text->setText(text->text() + c);
    co_await engine::WaitForSeconds{kCharacterDelay};
  }
  if (ui && ui->typingSound) ui->typingSound->stop();
  invoke("Invokeone", kOkButtonDelay);
}

void CheckpointController::Invokeone() {
  if (UiObjectHandler* ui = UiObjectHandler::Instance(); ui && ui->okBtnOPanel) ui->okBtnOPanel->setActive(true);
}

}  // namespace game
