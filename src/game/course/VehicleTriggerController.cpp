/*
 * Turns trigger events into course progress by comparing the tag of the collider met. Enter events
 * handle checkpoints, bags, water, the finish and gates; stay events fill the unloading bar; exit
 * events close gates. Effects are shown at once and hidden by named invokes or coroutines. Both
 * ways of winning end in completeAfter, which freezes the chosen vehicle before reporting the win.
 */
#include "game/course/VehicleTriggerController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transcript.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/course/CheckpointController.h"
#include "game/level/AudioManager.h"
#include "game/level/LevelController.h"
#include "game/level/UiObjectHandler.h"
#include "game/common/SceneRefs.h"
#include "game/progress/GameMode.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "platform/drive/DriveVehicle.h"

TREKMOOR_REGISTER(game::VehicleTriggerController, "VehicleTriggerController", t) {
  using V = game::VehicleTriggerController;
  t.readOnly("counter", &V::counter);
  t.readOnly("coinsCaught", &V::coinsCaught);
  t.FIELD(coinsScore);
  t.FIELD(finalconfeti);
  t.FIELD(checkpoint);
  t.FIELD(coinParticl);
  t.FIELD(vehicleRotcam);
  t.FIELD(mudparticle);
  t.FIELD(props);
  t.FIELD(fillImg);
  t.FIELD(cointxt);
  t.readOnly("levelend", &V::levelend);
  t.readOnly("checkpostopen", &V::checkpostopen);
  t.readOnly("checkpostclose", &V::checkpostclose);
  // These names are the strings passed to invoke() below, so a rename must change both.
  t.handler("AfteronesecProp", &V::AfteronesecProp);
  t.handler("CoinIncrease", &V::CoinIncrease);
  t.handler("allpostfalse", &V::allpostfalse);
  t.handler("DisableAllParticle", &V::DisableAllParticle);
}

namespace game {

namespace {

int32_t mode() {
  return PlayerPrefsHandler::SelectedModeNumber();
}

bool cargoMode() {
  return GameMode::isCargo(mode());
}

engine::GameObject* parentOf(engine::GameObject& o) {
  engine::Transform* p = o.transform().parent();
  return p ? &p->gameObject() : nullptr;
}

// A barrier gate's animation controller sits on its first child.
void swingGate(engine::Collider& gate, bool open) {
  // A gate with no child or no animator does not move, though the caller still plays its sound.
  engine::Transform* arm = gate.gameObject().transform().child(0);
  auto* animator = arm ? arm->gameObject().getComponent<engine::Animator>() : nullptr;
  if (!animator) return;
  // Both flags are written on each call, so they are always opposite.
  animator->setBool("isopen", open);
  animator->setBool("isclose", !open);
}

}  // namespace

void VehicleTriggerController::awake() {
  duplicate_ = !registerInstance(this);
}

void VehicleTriggerController::start() {
  // A duplicate skips this, leaving the registered instance to switch on the prop set.
  if (!duplicate_) invoke("AfteronesecProp", 1);
}

void VehicleTriggerController::AfteronesecProp() {
  if (!cargoMode() || !props) return;
  engine::Transform* set = props->transform().child(PlayerPrefsHandler::SelectedLevelWRTModeNo());
  // The level number picks the child; when there is no such child, no set is switched on.
  if (set) set->gameObject().setActive(true);
}

float VehicleTriggerController::speed() const {
  auto* drive = getComponent<platform::DriveVehicle>();
  // Without a drive component the speed is 0, which keeps the mud spray off.
  return drive ? drive->speedKmh() : 0;
}

void VehicleTriggerController::update() {
  if (speed() > kMudSpeed && mode() == GameMode::kClassic)
    setShown(mudparticle, true);
  else
    setShown(mudparticle, false);
}

// ---- Entering a volume ----

void VehicleTriggerController::onTriggerEnter(engine::Collider& other) {
  if (other.compareTag("checkpoint"))
    takeCheckpoint();
  else if (other.compareTag("TrashBag"))
    catchBag(other);
  else if (other.compareTag("water"))
    LevelController::Instance()->LevelFailed();
  else if (other.compareTag("Finish"))
    reachFinish();
  else if (other.compareTag("checkpost")) {
    swingGate(other, true);
    // The gate swings on each entry, but the sound waits until allpostfalse has cleared the flag.
    if (!checkpostopen) {
      AudioManager::playEffect(&AudioManager::liversound);
      checkpostopen = true;
    }
  }
}

void VehicleTriggerController::takeCheckpoint() {
  setShown(checkpoint, true);
  invoke("DisableAllParticle", 1);
  AudioManager::playEffect(&AudioManager::checkPointSound);
  CheckpointController* level = CheckpointController::Instance();
  if (!level) return;
  // Whichever checkpoint volume was touched, the current one is the one taken.
  const int32_t count = static_cast<int32_t>(level->checkPoints.size());
  if (counter >= count) return;  // all taken: nothing left to hide or show
  // The counter is both the number taken and the index of the current checkpoint. With 5 of them,
  // the first touch hides 0 and shows 1; the fifth hides 4 and shows nothing.
  setShown(level->checkPoints[counter], false);
  ++counter;
  if (counter < count) setShown(level->checkPoints[counter], true);
}

void VehicleTriggerController::catchBag(engine::Collider& bag) {
  ++coinsCaught;
  bag.gameObject().setActive(false);
  AudioManager::playEffect(&AudioManager::coinsSound);
  UiObjectHandler* ui = UiObjectHandler::Instance();
  setShown(ui ? ui->coinCaptcherImage : nullptr, true);
  setShown(coinParticl, true);
  startCoroutine(CoinsImageFalse());
  // Recomputed from the count, not added to: the initial 100 stays 100 after the first bag, and
  // three bags give 300.
  coinsScore = coinsCaught * kBagReward;
  invoke("DisableAllParticle", 1);
  // CoinIncrease reads the score when it runs, so two bags caught within a second both appear at
  // the first update of the text.
  invoke("CoinIncrease", 1);
}

void VehicleTriggerController::reachFinish() {
  AudioManager::playEffect(&AudioManager::confettiSound);
  if (CheckpointController* level = CheckpointController::Instance()) setShown(level->confettiParticles, true);
  startCoroutine(LevelCompletionWait());
  if (cargoMode()) {
    engine::Log::write("kinematic true");
    // Cargo mode stops the vehicle at the line; in other modes it can roll on until completeAfter
    // freezes the chosen vehicle.
    freeze(&gameObject());
  }
}

// ---- Staying in a volume ----

void VehicleTriggerController::onTriggerStay(engine::Collider& other) {
  if (other.compareTag("Finishcargo")) unloadCargo(other);
  if (cargoMode()) setShown(mudparticle, other.compareTag("road") && speed() > kMudSpeed);
}

void VehicleTriggerController::unloadCargo(engine::Collider& zone) {
  // Comes before the fillImg check, so the vehicle is held in the zone even when there is no bar.
  freeze(&gameObject());
  if (!fillImg) return;
  engine::GameObject* bar = parentOf(fillImg->gameObject());
  setShown(bar, true);
  // One call adds a hundredth, so an empty bar needs about a hundred calls to fill.
  fillImg->setFillAmount(fillImg->fillAmount() + kUnloadStep);
  // The levelend flag lets the steps below run once, even if stay events continue with a full bar.
  if (fillImg->fillAmount() != 1 || levelend) return;
  setShown(bar, false);
  setShown(parentOf(zone.gameObject()), false);
  AudioManager::playEffect(&AudioManager::confettiSound);
  if (CheckpointController* level = CheckpointController::Instance()) setShown(level->confettiParticles, true);
  setShown(vehicleRotcam, true);
  startCoroutine(LevelCompletionWaitCargo());
  levelend = true;
}

// ---- Leaving a volume ----

void VehicleTriggerController::onTriggerExit(engine::Collider& other) {
  if (other.compareTag("checkpost")) {
    swingGate(other, false);
    if (!checkpostclose) {
      AudioManager::playEffect(&AudioManager::liversound);
      checkpostclose = true;
      // Both sound flags are cleared together, 10 s after the exit that played the sound. If that
      // was at 20 s, gates passed before 30 s swing silently.
      invoke("allpostfalse", kGateSoundRearm);
    }
  } else if (other.compareTag("road") && cargoMode()) {
    setShown(mudparticle, false);
  }
}

// ---- Delayed operations and sequences ----

void VehicleTriggerController::DisableAllParticle() {
  // Hides all three effects, whichever event set the timer. The confettiParticles object of the
  // checkpoint controller is not among them.
  setShown(finalconfeti, false);
  setShown(checkpoint, false);
  setShown(coinParticl, false);
}

void VehicleTriggerController::CoinIncrease() {
  if (cointxt) cointxt->setText(std::to_string(coinsScore));
}

void VehicleTriggerController::allpostfalse() {
  checkpostopen = false;
  checkpostclose = false;
}

void VehicleTriggerController::freeze(engine::GameObject* vehicle) {
  // Accepts null and objects without a body, so callers need not check. Nothing here makes the
  // body dynamic again.
  if (auto* body = vehicle ? vehicle->getComponent<engine::RigidBody>() : nullptr) body->setKinematic(true);
}

engine::Task VehicleTriggerController::CoinsImageFalse() {
  co_await engine::WaitForSeconds{1};
  // Looked up again after the wait, because the handler found when the bag was caught may be gone.
  UiObjectHandler* ui = UiObjectHandler::Instance();
  setShown(ui ? ui->coinCaptcherImage : nullptr, false);
}

engine::Task VehicleTriggerController::LevelCompletionWait() {
  return completeAfter(kFinishWait);
}

engine::Task VehicleTriggerController::LevelCompletionWaitCargo() {
  return completeAfter(kCargoFinishWait);
}

engine::Task VehicleTriggerController::completeAfter(double seconds) {
  setShown(finalconfeti, true);
  // Both waits, 2.3 s and 3.5 s, are longer than these 2 s, so finalconfeti is due to be hidden
  // before the win is reported.
  invoke("DisableAllParticle", 2);
  co_await engine::WaitForSeconds{seconds};
  LevelController* level = LevelController::Instance();
  freeze(level->chosenVehicle());
  level->LevelCompleted();
}

}  // namespace game
