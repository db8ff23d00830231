/*
 * Runs the replay's controls and readouts in the level scene by polling every frame. update()
 * first ends a replay that has reached its outcome, then shows either the win panel's button or
 * the playing screen. Speed and skipping belong to ReplaySession and are read back from it for the
 * texts, so keys and buttons cannot disagree with what is shown. The camera choice is kept here
 * and falls back to the chase camera when no replay plays.
 */
#include "game/runs/ReplayScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "game/common/SceneRefs.h"
#include "game/level/GameController.h"
#include "game/level/LevelController.h"
#include "game/level/UiObjectHandler.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "game/runs/ReplaySession.h"
#include "game/runs/RunLibrary.h"
#include "game/runs/RunRecorder.h"

TREKMOOR_REGISTER(game::ReplayScreen, "ReplayScreen", t) {
  using R = game::ReplayScreen;
  t.FIELD(screen);
  t.FIELD(replayButton);
  t.FIELD(orbitCamera);
  t.FIELD(speedText);
  t.FIELD(timeText);
  t.FIELD(cameraText);
  t.handler("Replay", &R::Replay);
  t.handler("Back", &R::Back);
  t.handler("Speed", &R::Speed);
  t.handler("Camera", &R::Camera);
}

namespace game {

namespace {

std::string timeOf(int64_t steps) {
  return formatRunTime(static_cast<double>(steps) * engine::Clock::kFixedStep);
}

}  // namespace

const RunFile* ReplayScreen::replayable() const {
  LevelController* level = LevelController::Instance();
  const RunFile* run = RunLibrary::last();
  if (!level || !level->levelOver() || !run || run->outcome != "win") return nullptr;
  // start() loads the current scene again rather than the run's, so a run of another level or
  // vehicle would be driven in the wrong place.
  bool same = run->pack == engine::Engine::current().scenes().pack().name && run->scene == scene().name() &&
              run->mode == PlayerPrefsHandler::SelectedModeNumber() &&
              run->level == PlayerPrefsHandler::SelectedLevelWRTModeNo() &&
              run->vehicle == PlayerPrefsHandler::VehicleSelected();
  return same ? run : nullptr;
}

void ReplayScreen::update() {
  // Finishing before the test below lets this same frame hide the screen and offer the button
  // again.
  if (ReplaySession::replaying() && RunRecorder::replay().over) ReplaySession::finish();
  if (!ReplaySession::replaying()) {
    setShown(screen, false);
    setShown(orbitCamera, false);
    orbit_ = false;
    setShown(replayButton, replayable() != nullptr);
    return;
  }
  showPlaying();
}

void ReplayScreen::showPlaying() {
  UiObjectHandler* ui = UiObjectHandler::Instance();
  bool paused = ui && ui->pausePanel && ui->pausePanel->activeInHierarchy();
  // Told every frame, before the early return, so the player has the controls back while the pause
  // panel shows. The session ignores repeats.
  ReplaySession::levelPaused(paused);
  setShown(screen, !paused);
  if (paused) return;
  closeObjective();

  using engine::Key;
  if (engine::Input::getKeyDown(Key::Num1)) ReplaySession::setSpeed(1);
  if (engine::Input::getKeyDown(Key::Num2)) ReplaySession::setSpeed(2);
  if (engine::Input::getKeyDown(Key::Num4)) ReplaySession::setSpeed(4);
  if (engine::Input::getKeyDown(Key::C)) Camera();

  const RunFile& run = ReplaySession::run();
  if (speedText)
    speedText->setText(ReplaySession::skipping() ? "to the end" : std::to_string(ReplaySession::speed()) + "x");
  // Capped so that the time driven never shows beyond the run's length.
  int64_t driven = std::min(RunRecorder::replayedSteps(), run.steps);
  if (timeText) timeText->setText(timeOf(driven) + " / " + timeOf(run.steps));
  if (cameraText) cameraText->setText(orbit_ ? "orbit camera (drag to turn)" : "chase camera");
}

void ReplayScreen::closeObjective() {
  UiObjectHandler* ui = UiObjectHandler::Instance();
  // Looked at each frame, but OK is pressed only while its panel shows.
  if (!ui || !ui->okBtnOPanel || !ui->okBtnOPanel->activeInHierarchy()) return;
  if (GameController* game = GameController::Instance()) game->OkBtnObjective();
}

void ReplayScreen::Replay() {
  // Checked again at the press, as the button's visibility dates from the last update().
  if (const RunFile* run = replayable()) ReplaySession::start(*run);
}

void ReplayScreen::Back() {
  // The replay is not cut off here: the rest is still driven, and update() finishes it at its
  // outcome.
  ReplaySession::skipToEnd();
}

void ReplayScreen::Speed() {
  ReplaySession::nextSpeed();
}

void ReplayScreen::Camera() {
  if (!ReplaySession::replaying()) return;
  orbit_ = !orbit_;
  setShown(orbitCamera, orbit_);
}

}  // namespace game
