#include <cstdio>
#include "game/level/LevelController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Transcript.h"
#include "engine/physics/RigidBody.h"
#include "game/course/CheckpointController.h"
#include "game/course/VehicleTriggerController.h"
#include "game/level/AudioManager.h"
#include "game/level/GameController.h"
#include "game/level/SpriteController.h"
#include "game/level/UiObjectHandler.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/Analytics.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/drive/DriveSettings.h"
#include "platform/drive/DriveVehicle.h"
#include "platform/store/SettingsStore.h"

TREKMOOR_REGISTER(game::LevelController, "LevelController", t) {
  using L = game::LevelController;
  t.FIELD(vehicles);
  t.FIELD(levels);
  t.FIELD(startPositions);
  t.FIELD(driveSettings);
  t.readOnly("isEnter", &L::isEnter);
  t.readOnly("currentVehicle", &L::currentVehicle);
  t.FIELD(winreward);
  t.FIELD(mobilecontrols);
  t.FIELD(cutscene);
  t.FIELD(fade);
  t.FIELD(cutsceneImg);
  t.FIELD(chaseCamera);
  t.FIELD(roundcam);
  t.handler("RotationCamActive", &L::RotationCamActive);
  t.handler("RotationCamDisActive", &L::RotationCamDisActive);
  t.handler("LevelCompleted", &L::LevelCompleted);
  t.handler("LevelFailed", &L::LevelFailed);
  t.handler("TimeUpPanel", &L::TimeUpPanel);
  t.handler("Announcment_Open", &L::Announcment_Open);
  t.handler("ok", &L::ok);
  t.handler("CutSceneEnd", &L::CutSceneEnd);
  t.handler("fadeDisactive", &L::fadeDisactive);
}

namespace game {

using platform::AdService;
using platform::BannerSlot;
using platform::SettingsStore;

namespace {

void setActive(engine::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

// Entry `index` of a scene list, or null past either end.
template <class T>
T* entry(const std::vector<T*>& list, int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[index] : nullptr;
}

void play(engine::AudioSource* AudioManager::*sound) {
  AudioManager* audio = AudioManager::Instance();
  if (engine::AudioSource* s = audio ? audio->*sound : nullptr) s->play();
}

// A panel of the scene's registry (none when the scene lacks the registry).
engine::GameObject* panel(engine::GameObject* UiObjectHandler::*field) {
  UiObjectHandler* ui = UiObjectHandler::Instance();
  return ui ? ui->*field : nullptr;
}

bool enteredByVideo() {
  return SettingsStore::getString("watchvideo") == "true";
}

}  // namespace

engine::GameObject* LevelController::chosenVehicle() const {
  engine::GameObject* v = entry(vehicles, PlayerPrefsHandler::VehicleSelected());
  return v ? v : entry(vehicles, 0);
}

engine::GameObject* LevelController::chosenLevel() const {
  engine::GameObject* l = entry(levels, PlayerPrefsHandler::SelectedLevelWRTModeNo());
  return l || levels.empty() ? l : levels.back();
}

engine::Transform* LevelController::chosenStart() const {
  engine::Transform* t = entry(startPositions, PlayerPrefsHandler::SelectedLevelWRTModeNo());
  return t || startPositions.empty() ? t : startPositions.back();
}

void LevelController::awake() {
  duplicate_ = !registerInstance(this);
}

bool LevelController::playsCutScene() const {
  if (PlayerPrefsHandler::SelectedModeNumber() != 2) return false;
  engine::GameObject* level = chosenLevel();
  auto* checkpoints = level ? level->getComponent<CheckpointController>() : nullptr;
  return checkpoints && checkpoints->cutsceneactive;
}

void LevelController::placeVehicleAtStart() {
  engine::GameObject* vehicle = chosenVehicle();
  engine::Transform* start = chosenStart();
  if (!vehicle) return;
  // Moved while still inactive, so it is never seen at its old pose.
  if (start) fprintf(stderr, "DEBUG start %f %f %f\n", start->position().x, start->position().y, start->position().z);
  if (start) {
    vehicle->transform().setPosition(start->position());
    vehicle->transform().setRotation(start->rotation());
  }
  vehicle->setActive(true);
}

void LevelController::onEnable() {
  if (duplicate_) return;
  if (playsCutScene()) {
    // The rig's camera tells the story: the driving HUD (clock, buttons,
    // promotion card) would show through and under its letterbox bars.
    setActive(mobilecontrols, false);
    setActive(panel(&UiObjectHandler::gamePlayPanel), false);
    setActive(cutscene, true);
    setActive(cutsceneImg, true);
    engine::AudioListener::setVolume(1);
    invoke("CutSceneEnd", kCutSceneLength);
    return;
  }
  setActive(chaseCamera, true);
  engine::AudioListener::setVolume(1);
  setActive(chosenLevel(), true);
  if (PlayerPrefsHandler::SelectedModeNumber() == 3) {
    // Stunt levels start where the scene has put the vehicle.
    setActive(chosenVehicle(), true);
    setActive(panel(&UiObjectHandler::objectivePanel), true);
    return;
  }
  placeVehicleAtStart();
  setActive(panel(&UiObjectHandler::objectivePanel), true);
  AdService::showBannerAd(BannerSlot::TopLeft);
}

void LevelController::start() {
  if (duplicate_) return;
  isEnter = true;
  currentVehicle = PlayerPrefsHandler::VehicleSelected();
  engine::Time::setTimeScale(1);
}

void LevelController::RotationCamActive() {
  engine::GameObject* vehicle = chosenVehicle();
  if (!roundcam || !vehicle) return;
  roundcam->setTarget(&vehicle->transform());
  roundcam->setEnabled(true);
}

void LevelController::RotationCamDisActive() {
  if (roundcam) roundcam->setEnabled(false);
}

// ---- Outcomes ----

bool LevelController::beginOutcome(const char* event) {
  // One outcome per attempt: a finish entered again, a hold point completing
  // after the finish or the clock running out behind the win panel (game time
  // is back to normal there) must not pay or fail a level already decided.
  if (levelOver_) return false;
  levelOver_ = true;
  setActive(mobilecontrols, false);  // nothing left to drive: the panel's buttons are all there is
  engine::Time::setTimeScale(kOutcomeTimeScale);
  platform::sendAnalyticsEvent(event + std::to_string(PlayerPrefsHandler::SelectedLevelWRTModeNo()));
  return true;
}

void LevelController::silenceRadio() {
  if (GameController::songNumber <= 0) return;
  AudioManager* audio = AudioManager::Instance();
  if (engine::AudioSource* song = audio ? audio->song(GameController::songNoChange - 1) : nullptr) song->stop();
}

void LevelController::silenceVehicle() {
  engine::GameObject* vehicle = chosenVehicle();
  auto* drive = vehicle ? vehicle->getComponent<platform::DriveVehicle>() : nullptr;
  if (!drive) return;
  if (drive->idleEngineClip()) drive->idleEngineClip()->unloadAudioData();
  if (drive->highRevSource()) drive->highRevSource()->stop();
}

void LevelController::silenceBrakes() {
  if (driveSettings) driveSettings->setMaxBrakeSoundVolume(0);
}

void LevelController::silenceSoundGroup() {
  // The group is looked up 2 s into the scene: an outcome before then has none.
  GameController* game = GameController::instance();
  if (game && game->allsounds) game->allsounds->setActive(false);
}

void LevelController::requestInterstitial() {
  if (!isEnter) return;
  AdService::showInterstitialAd(platform::AdNetwork::AdMob);
  isEnter = false;
}

void LevelController::LevelCompleted() {
  if (!beginOutcome("GameComplete")) return;
  int32_t wonLevel = PlayerPrefsHandler::SelectedLevelWRTModeNo();
  setActive(panel(&UiObjectHandler::gamePlayPanel), false);
  setActive(panel(&UiObjectHandler::levelWinPanel), true);
  play(&AudioManager::levelCompleteSound);
  silenceRadio();
  AdService::showBannerAd(BannerSlot::TopLeftBox);
  silenceSoundGroup();
  silenceBrakes();
  startCoroutine(TxtCharByChar());

  VehicleTriggerController* trigger = VehicleTriggerController::Instance();
  // The vehicle's own finish camera frames it beside the panel; the chase
  // camera would leave it hidden behind the panel.
  if (trigger) setActive(trigger->vehicleRotcam, true);
  PlayerPrefsHandler::addCoins(kWinPayment);
  PlayerPrefsHandler::addCoins(trigger ? trigger->coinsScore : 0);
  if (announceNextVehicle(currentVehicle + 1)) AdService::hideBannerAd();

  if (!enteredByVideo()) {
    int32_t unlocked = PlayerPrefsHandler::UnlockedLevelWRTModeNo();
    if (PlayerPrefsHandler::SelectedLevelWRTModeNo() == unlocked - 1)
      PlayerPrefsHandler::setUnlockedLevelWRTModeNo(unlocked + 1);
    bool rateUsLevel = wonLevel == 2 || wonLevel == 4 || wonLevel == 6;
    if (rateUsLevel && SettingsStore::getInt("rateus") != 1) {
      engine::Time::setTimeScale(1);
      startCoroutine(RateUsPanelAfterLevelCompletion());
    }
  }
  silenceVehicle();
  requestInterstitial();
}

void LevelController::LevelFailed() {
  if (!beginOutcome("GameFail")) return;
  play(&AudioManager::levelFailSound);
  silenceRadio();
  engine::GameObject* vehicle = chosenVehicle();
  if (auto* body = vehicle ? vehicle->getComponent<engine::RigidBody>() : nullptr) body->setKinematic(true);
  silenceBrakes();
  setActive(panel(&UiObjectHandler::gamePlayPanel), false);
  setActive(panel(&UiObjectHandler::levelFailPanel), true);
  AdService::showBannerAd(BannerSlot::TopLeftBox);
  silenceSoundGroup();
  requestInterstitial();
  silenceVehicle();
}

void LevelController::TimeUpPanel() {
  if (!beginOutcome("TimeUp")) return;
  play(&AudioManager::levelFailSound);
  silenceRadio();
  silenceVehicle();
  silenceBrakes();
  setActive(panel(&UiObjectHandler::timeUpPanel), true);
  setActive(panel(&UiObjectHandler::gamePlayPanel), false);
  silenceSoundGroup();
  requestInterstitial();
  AdService::showBannerAd(BannerSlot::TopLeftBox);
}

engine::Task LevelController::TxtCharByChar() {
  AudioManager* audio = AudioManager::Instance();
  engine::AudioSource* counting = audio ? audio->countingSound : nullptr;
  if (counting) counting->play();
  // Real time: game time all but stands still behind the win panel.
  for (int32_t shown = 0;; shown += kCountUpStep) {
    if (shown > kCountUpEnd) {
      if (counting) counting->stop();
      if (winreward) winreward->setText(std::to_string(kCountUpEnd));
      co_return;
    }
    if (winreward) winreward->setText(std::to_string(shown));
    co_await engine::WaitForRealSeconds{kCountUpTick};
  }
}

engine::Task LevelController::RateUsPanelAfterLevelCompletion() {
  co_await engine::WaitForSeconds{kRateUsDelay};
  setActive(panel(&UiObjectHandler::levelWinPanel), false);
  setActive(panel(&UiObjectHandler::rateUsPanel), true);
}

// ---- The new-vehicle announcement ----

bool LevelController::announceNextVehicle(int32_t vehicle) {
  UiObjectHandler* ui = UiObjectHandler::Instance();
  SpriteController* sprites = SpriteController::instance();
  // The last vehicle of the list has no next one to announce.
  if (!ui || vehicle < 0 || vehicle >= static_cast<int32_t>(ui->vehiclesPrice.size())) return false;
  if (!sprites || vehicle >= static_cast<int32_t>(sprites->announce.size())) return false;
  std::string shownKey = "announcment" + std::to_string(vehicle) + "_opened";
  if (SettingsStore::getInt("UnlockSingleVehicle" + std::to_string(vehicle)) != 0) return false;
  if (SettingsStore::getInt(shownKey) != 0) return false;
  if (PlayerPrefsHandler::CoinsPrice() < ui->vehiclesPrice[vehicle]) return false;
  setActive(ui->AnnouncementPanel, true);
  if (sprites->img) sprites->img->setSprite(sprites->announce[vehicle]);
  SettingsStore::setInt(shownKey, 1);
  return true;
}

void LevelController::Announcment_Open() {
  announceNextVehicle(PlayerPrefsHandler::VehicleSelected() + 1);
}

void LevelController::ok() {
  setActive(panel(&UiObjectHandler::AnnouncementPanel), false);
  AdService::showBannerAd(BannerSlot::TopLeftBox);
}

// ---- The intro cut-scene ----

void LevelController::CutSceneEnd() {
  setActive(chaseCamera, true);
  setActive(fade, true);
  setActive(mobilecontrols, true);
  setActive(panel(&UiObjectHandler::gamePlayPanel), true);
  setActive(cutscene, false);
  setActive(cutsceneImg, false);
  setActive(chosenLevel(), true);
  placeVehicleAtStart();
  engine::Log::write("Vehicle On");
  setActive(panel(&UiObjectHandler::objectivePanel), true);
  invoke("fadeDisactive", kFadeLength);
  if (GameController* game = GameController::instance()) game->GetSounds();
  AdService::showBannerAd(BannerSlot::TopLeftBox);
}

void LevelController::fadeDisactive() {
  setActive(fade, false);
}

}  // namespace game
