/*
 * Runs one attempt at a level from the saved choices of mode, level and vehicle. awake() settles
 * whether this instance is in charge, onEnable() either puts the level and vehicle in place or
 * starts the cut-scene whose end does the same, and start() resets what an attempt needs. Play
 * then ends in one of three outcomes, which all pass beginOutcome() first and so share one
 * levelOver_ flag. The outcomes reach the radio and the sound group through GameController, and
 * the panels through UiObjectHandler.
 */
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
#include "game/common/SceneRefs.h"
#include "game/progress/GameMode.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "game/progress/StoreKeys.h"
#include "game/runs/ReplaySession.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/Analytics.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/drive/DriveSettings.h"
#include "platform/drive/DriveVehicle.h"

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

namespace {

// A panel of the scene's registry (none when the scene lacks the registry).
engine::GameObject* panel(engine::GameObject* UiObjectHandler::*field) {
  UiObjectHandler* ui = UiObjectHandler::Instance();
  return ui ? ui->*field : nullptr;
}

}  // namespace

engine::GameObject* LevelController::chosenVehicle() const {
  engine::GameObject* v = entry(vehicles, PlayerPrefsHandler::VehicleSelected());
  return v ? v : entry(vehicles, 0);
}

engine::GameObject* LevelController::chosenLevel() const {
  engine::GameObject* l = entry(levels, PlayerPrefsHandler::SelectedLevelWRTModeNo());
  // Reads as (l || levels.empty()) ? l : levels.back(), and the empty test keeps back() off an
  // empty list. With ten levels and a saved index of 12 the result is levels[9].
  return l || levels.empty() ? l : levels.back();
}

engine::Transform* LevelController::chosenStart() const {
  engine::Transform* t = entry(startPositions, PlayerPrefsHandler::SelectedLevelWRTModeNo());
  // Falls back on its own, apart from chosenLevel(), so a level gets its own start only while both
  // lists have the same order and length.
  return t || startPositions.empty() ? t : startPositions.back();
}

void LevelController::awake() {
  // onEnable() and start() return at once on a duplicate, so it switches nothing on and leaves the
  // time scale alone.
  duplicate_ = !registerInstance(this);
}

bool LevelController::playsCutScene() const {
  if (!GameMode::isCargo(PlayerPrefsHandler::SelectedModeNumber())) return false;
  // The flag sits on the level object itself, so it can be read before the level is switched on.
  engine::GameObject* level = chosenLevel();
  auto* checkpoints = level ? level->getComponent<CheckpointController>() : nullptr;
  return checkpoints && checkpoints->cutsceneactive;
}

void LevelController::placeVehicleAtStart() {
  engine::GameObject* vehicle = chosenVehicle();
  engine::Transform* start = chosenStart();
  if (!vehicle) return;
  // Moved while still inactive, so it is never seen at its old pose.
  if (start) {
    vehicle->transform().setPosition(start->position());
    vehicle->transform().setRotation(start->rotation());
  }
  vehicle->setActive(true);
}

void LevelController::onEnable() {
  if (duplicate_) return;
  // This branch does not touch the level, the vehicle or the chase camera; CutSceneEnd() switches
  // them on 11 s later.
  if (playsCutScene()) {
    setShown(mobilecontrols, false);
    setShown(cutscene, true);
    setShown(cutsceneImg, true);
    engine::AudioListener::setVolume(1);
    invoke("CutSceneEnd", kCutSceneLength);
    return;
  }
  setShown(chaseCamera, true);
  engine::AudioListener::setVolume(1);
  // Goes before placeVehicleAtStart(): a generated level's Start object gets its measured height
  // only when the level's contents are built.
  setShown(chosenLevel(), true);
  if (PlayerPrefsHandler::SelectedModeNumber() == GameMode::kStunt) {
    // Stunt levels start where the scene has put the vehicle.
    setShown(chosenVehicle(), true);
    setShown(panel(&UiObjectHandler::objectivePanel), true);
    return;
  }
  placeVehicleAtStart();
  setShown(panel(&UiObjectHandler::objectivePanel), true);
  AdService::showBannerAd(BannerSlot::TopLeft);
}

void LevelController::start() {
  if (duplicate_) return;
  // Allows the one interstitial of this scene; requestInterstitial() takes it back.
  isEnter = true;
  currentVehicle = PlayerPrefsHandler::VehicleSelected();
  engine::Time::setTimeScale(1);
}

void LevelController::RotationCamActive() {
  engine::GameObject* vehicle = chosenVehicle();
  if (!roundcam || !vehicle) return;
  // Set before enabling, so the camera starts on the vehicle chosen now.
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
  engine::Time::setTimeScale(kOutcomeTimeScale);
  // The event is joined as text: index 4 turns GameComplete into GameComplete4.
  platform::sendAnalyticsEvent(event + std::to_string(PlayerPrefsHandler::SelectedLevelWRTModeNo()));
  return true;
}

void LevelController::silenceRadio() {
  if (GameController::songNumber <= 0) return;
  AudioManager* audio = AudioManager::Instance();
  // While song 2 plays, both radio counts stand at 3, hence the minus 1.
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
  GameController* game = GameController::Instance();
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
  setShown(panel(&UiObjectHandler::gamePlayPanel), false);
  setShown(panel(&UiObjectHandler::levelWinPanel), true);
  AudioManager::playEffect(&AudioManager::levelCompleteSound);
  silenceRadio();
  AdService::showBannerAd(BannerSlot::TopLeftBox);
  silenceSoundGroup();
  silenceBrakes();
  startCoroutine(TxtCharByChar());

  // A replay's win was paid, announced and opened when it was played.
  if (!ReplaySession::replaying()) {
    VehicleTriggerController* trigger = VehicleTriggerController::Instance();
    // Paid before announceNextVehicle(), so this win's coins count towards the price: with 1,500
    // coins, a vehicle for 2,000 is announced after the 500 here.
    PlayerPrefsHandler::addCoins(kWinPayment);
    PlayerPrefsHandler::addCoins(trigger ? trigger->coinsScore : 0);
    // Passing true hides the banner shown above, so the call has to follow showBannerAd(); ok()
    // brings a banner back.
    announceNextVehicle(currentVehicle + 1, true);

    if (!keys::levelOpenedByVideo()) {
      int32_t unlocked = PlayerPrefsHandler::UnlockedLevelWRTModeNo();
      // Only a win on the newest open level opens another. With 5 unlocked the open indices are 0
      // to 4: winning 4 makes it 6, winning 2 changes nothing.
      if (PlayerPrefsHandler::SelectedLevelWRTModeNo() == unlocked - 1)
        PlayerPrefsHandler::setUnlockedLevelWRTModeNo(unlocked + 1);
      bool rateUsLevel = wonLevel == 2 || wonLevel == 4 || wonLevel == 6;
      if (rateUsLevel && keys::rateus.get() != 1) {
        // The rate-us coroutine waits in game time: at the outcome's scale its 0.8 s would last
        // 8,000 real seconds.
        engine::Time::setTimeScale(1);
        startCoroutine(RateUsPanelAfterLevelCompletion());
      }
    }
  }
  silenceVehicle();
  requestInterstitial();
}

void LevelController::LevelFailed() {
  if (!beginOutcome("GameFail")) return;
  AudioManager::playEffect(&AudioManager::levelFailSound);
  silenceRadio();
  engine::GameObject* vehicle = chosenVehicle();
  // A kinematic body no longer answers to forces, so the vehicle stays where the attempt failed.
  if (auto* body = vehicle ? vehicle->getComponent<engine::RigidBody>() : nullptr) body->setKinematic(true);
  silenceBrakes();
  setShown(panel(&UiObjectHandler::gamePlayPanel), false);
  setShown(panel(&UiObjectHandler::levelFailPanel), true);
  AdService::showBannerAd(BannerSlot::TopLeftBox);
  silenceSoundGroup();
  requestInterstitial();
  silenceVehicle();
}

void LevelController::TimeUpPanel() {
  if (!beginOutcome("TimeUp")) return;
  AudioManager::playEffect(&AudioManager::levelFailSound);
  silenceRadio();
  silenceVehicle();
  silenceBrakes();
  setShown(panel(&UiObjectHandler::timeUpPanel), true);
  setShown(panel(&UiObjectHandler::gamePlayPanel), false);
  silenceSoundGroup();
  requestInterstitial();
  AdService::showBannerAd(BannerSlot::TopLeftBox);
}

// Counts the reward text up in steps of 13, from 0 to 494. The next value, 507, is past the end,
// so the exact 500 is written instead. That makes 39 waits of 0.05 s, about 2 s in all. The end
// value is a constant of its own beside kWinPayment, so a new payment needs both changed, and the
// coin bags are not counted in.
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
  setShown(panel(&UiObjectHandler::levelWinPanel), false);
  setShown(panel(&UiObjectHandler::rateUsPanel), true);
}

// ---- The new-vehicle announcement ----

void LevelController::announceNextVehicle(int32_t vehicle, bool hideBanner) {
  UiObjectHandler* ui = UiObjectHandler::Instance();
  SpriteController* sprites = SpriteController::Instance();
  // The last vehicle of the list has no next one to announce.
  if (!ui || vehicle < 0 || vehicle >= static_cast<int32_t>(ui->vehiclesPrice.size())) return;
  // Prices and pictures are both indexed by vehicle, so both lists are measured before anything is
  // read.
  if (!sprites || vehicle >= static_cast<int32_t>(sprites->announce.size())) return;
  IntKey shown = keys::announcmentOpened(vehicle);
  if (keys::UnlockSingleVehicle(vehicle).get() != 0) return;
  if (shown.get() != 0) return;
  if (PlayerPrefsHandler::CoinsPrice() < ui->vehiclesPrice[vehicle]) return;
  setShown(ui->AnnouncementPanel, true);
  if (hideBanner) AdService::hideBannerAd();
  if (sprites->img) sprites->img->setSprite(sprites->announce[vehicle]);
  // Set only once the panel has been shown, so a vehicle still too expensive stays due for a later
  // win, and one already announced is not announced again.
  shown.set(1);
}

void LevelController::Announcment_Open() {
  // Reads the saved selection anew, where LevelCompleted() uses the vehicle noted in start(), and
  // leaves the banner as it is.
  announceNextVehicle(PlayerPrefsHandler::VehicleSelected() + 1, false);
}

void LevelController::ok() {
  setShown(panel(&UiObjectHandler::AnnouncementPanel), false);
  AdService::showBannerAd(BannerSlot::TopLeftBox);
}

// ---- The intro cut-scene ----

void LevelController::CutSceneEnd() {
  setShown(chaseCamera, true);
  setShown(fade, true);
  setShown(mobilecontrols, true);
  setShown(cutscene, false);
  setShown(cutsceneImg, false);
  setShown(chosenLevel(), true);
  placeVehicleAtStart();
  engine::Log::write("Vehicle On");
  setShown(panel(&UiObjectHandler::objectivePanel), true);
  invoke("fadeDisactive", kFadeLength);
  // The lookup scheduled by GameController::start() falls at 2 s, during the 11 s cut-scene and
  // before the level is switched on above, so it is repeated now.
  if (GameController* game = GameController::Instance()) game->GetSounds();
  AdService::showBannerAd(BannerSlot::TopLeftBox);
}

void LevelController::fadeDisactive() {
  setShown(fade, false);
}

}  // namespace game
