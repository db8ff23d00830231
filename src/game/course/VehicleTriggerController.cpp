#include "game/course/VehicleTriggerController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transcript.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/course/CheckpointController.h"
#include "game/level/AudioManager.h"
#include "game/level/LevelController.h"
#include "game/level/UiObjectHandler.h"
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
  t.handler("AfteronesecProp", &V::AfteronesecProp);
  t.handler("CoinIncrease", &V::CoinIncrease);
  t.handler("allpostfalse", &V::allpostfalse);
  t.handler("DisableAllParticle", &V::DisableAllParticle);
}

namespace game {

namespace {

void setActive(engine::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

void play(engine::AudioSource* AudioManager::*sound) {
  AudioManager* audio = AudioManager::Instance();
  if (engine::AudioSource* s = audio ? audio->*sound : nullptr) s->play();
}

int32_t mode() {
  return PlayerPrefsHandler::SelectedModeNumber();
}

engine::GameObject* parentOf(engine::GameObject& o) {
  engine::Transform* p = o.transform().parent();
  return p ? &p->gameObject() : nullptr;
}

// A barrier gate's animation controller sits on its first child.
void swingGate(engine::Collider& gate, bool open) {
  engine::Transform* arm = gate.gameObject().transform().child(0);
  auto* animator = arm ? arm->gameObject().getComponent<engine::Animator>() : nullptr;
  if (!animator) return;
  animator->setBool("isopen", open);
  animator->setBool("isclose", !open);
}

}  // namespace

void VehicleTriggerController::awake() {
  duplicate_ = !registerInstance(this);
}

void VehicleTriggerController::start() {
  if (!duplicate_) invoke("AfteronesecProp", 1);
}

void VehicleTriggerController::AfteronesecProp() {
  if (mode() != 2 || !props) return;
  engine::Transform* set = props->transform().child(PlayerPrefsHandler::SelectedLevelWRTModeNo());
  if (set) set->gameObject().setActive(true);
}

float VehicleTriggerController::speed() const {
  auto* drive = getComponent<platform::DriveVehicle>();
  return drive ? drive->speedKmh() : 0;
}

void VehicleTriggerController::update() {
  if (speed() > kMudSpeed && mode() == 1)
    setActive(mudparticle, true);
  else
    setActive(mudparticle, false);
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
    if (!checkpostopen) {
      play(&AudioManager::liversound);
      checkpostopen = true;
    }
  }
}

void VehicleTriggerController::takeCheckpoint() {
  setActive(checkpoint, true);
  invoke("DisableAllParticle", 1);
  play(&AudioManager::checkPointSound);
  CheckpointController* level = CheckpointController::Instance();
  if (!level) return;
  // Whichever checkpoint volume was touched, the current one is the one taken.
  const int32_t count = static_cast<int32_t>(level->checkPoints.size());
  if (counter >= count) return;  // all taken: nothing left to hide or show
  setActive(level->checkPoints[counter], false);
  ++counter;
  if (counter < count) setActive(level->checkPoints[counter], true);
}

void VehicleTriggerController::catchBag(engine::Collider& bag) {
  ++coinsCaught;
  bag.gameObject().setActive(false);
  play(&AudioManager::coinsSound);
  UiObjectHandler* ui = UiObjectHandler::Instance();
  setActive(ui ? ui->coinCaptcherImage : nullptr, true);
  setActive(coinParticl, true);
  startCoroutine(CoinsImageFalse());
  coinsScore = coinsCaught * kBagReward;
  invoke("DisableAllParticle", 1);
  invoke("CoinIncrease", 1);
}

void VehicleTriggerController::reachFinish() {
  play(&AudioManager::confettiSound);
  if (CheckpointController* level = CheckpointController::Instance()) setActive(level->confettiParticles, true);
  startCoroutine(LevelCompletionWait());
  if (mode() == 2) {
    engine::Log::write("kinematic true");
    freeze(&gameObject());
  }
}

// ---- Staying in a volume ----

void VehicleTriggerController::onTriggerStay(engine::Collider& other) {
  if (other.compareTag("Finishcargo")) unloadCargo(other);
  if (mode() == 2) setActive(mudparticle, other.compareTag("road") && speed() > kMudSpeed);
}

void VehicleTriggerController::unloadCargo(engine::Collider& zone) {
  freeze(&gameObject());
  if (!fillImg) return;
  engine::GameObject* bar = parentOf(fillImg->gameObject());
  setActive(bar, true);
  fillImg->setFillAmount(fillImg->fillAmount() + kUnloadStep);
  if (fillImg->fillAmount() != 1 || levelend) return;
  setActive(bar, false);
  setActive(parentOf(zone.gameObject()), false);
  play(&AudioManager::confettiSound);
  if (CheckpointController* level = CheckpointController::Instance()) setActive(level->confettiParticles, true);
  setActive(vehicleRotcam, true);
  startCoroutine(LevelCompletionWaitCargo());
  levelend = true;
}

// ---- Leaving a volume ----

void VehicleTriggerController::onTriggerExit(engine::Collider& other) {
  if (other.compareTag("checkpost")) {
    swingGate(other, false);
    if (!checkpostclose) {
      play(&AudioManager::liversound);
      checkpostclose = true;
      invoke("allpostfalse", kGateSoundRearm);
    }
  } else if (other.compareTag("road") && mode() == 2) {
    setActive(mudparticle, false);
  }
}

// ---- Delayed operations and sequences ----

void VehicleTriggerController::DisableAllParticle() {
  setActive(finalconfeti, false);
  setActive(checkpoint, false);
  setActive(coinParticl, false);
}

void VehicleTriggerController::CoinIncrease() {
  if (cointxt) cointxt->setText(std::to_string(coinsScore));
}

void VehicleTriggerController::allpostfalse() {
  checkpostopen = false;
  checkpostclose = false;
}

void VehicleTriggerController::freeze(engine::GameObject* vehicle) {
  if (auto* body = vehicle ? vehicle->getComponent<engine::RigidBody>() : nullptr) body->setKinematic(true);
}

engine::Task VehicleTriggerController::CoinsImageFalse() {
  co_await engine::WaitForSeconds{1};
  UiObjectHandler* ui = UiObjectHandler::Instance();
  setActive(ui ? ui->coinCaptcherImage : nullptr, false);
}

engine::Task VehicleTriggerController::LevelCompletionWait() {
  return completeAfter(kFinishWait);
}

engine::Task VehicleTriggerController::LevelCompletionWaitCargo() {
  return completeAfter(kCargoFinishWait);
}

engine::Task VehicleTriggerController::completeAfter(double seconds) {
  setActive(finalconfeti, true);
  invoke("DisableAllParticle", 2);
  co_await engine::WaitForSeconds{seconds};
  LevelController* level = LevelController::Instance();
  freeze(level->chosenVehicle());
  level->LevelCompleted();
}

}  // namespace game
