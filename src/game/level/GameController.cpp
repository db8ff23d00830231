/*
 * Turns button presses in a gameplay scene into changes of panels, time scale, sound, banner and
 * saved progress, and into scene loads. start() resets the sound state and schedules the promotion
 * cards and the sound group lookup. update() copies songNumber into songNoChange and refreshes
 * modeNumber, and handlers work from those copies, so a change made during a frame reaches them
 * with the next update(). Time scale and listener volume outlast the handler that lowers them, so
 * whatever leads back to play must raise them again.
 */
#include "game/level/GameController.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Transcript.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Scene.h"
#include "game/level/AudioManager.h"
#include "game/level/UiObjectHandler.h"
#include "game/common/SceneRefs.h"
#include "game/progress/GameMode.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "game/progress/StoreKeys.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/Analytics.h"
#include "platform/links/Links.h"

TREKMOOR_REGISTER(game::GameController, "GameController", t) {
  using G = game::GameController;
  t.readOnly("modeNumber", &G::modeNumber);
  t.staticField("songNumber", &G::songNumber);
  t.staticField("songNoChange", &G::songNoChange);
  t.FIELD(promImages);
  t.FIELD(promcard1);
  t.FIELD(promcard2);
  t.FIELD(promcard3);
  t.FIELD(promcard4);
  t.FIELD(promcard5);
  t.FIELD(promcard6);
  t.readOnly("linkNo", &G::linkNo);
  t.FIELD(musicNo);
  t.FIELD(soundNo);
  t.FIELD(sound);
  t.FIELD(music);
  t.FIELD(soundon);
  t.FIELD(soundoff);
  t.FIELD(musicon);
  t.FIELD(musicoff);
  t.readOnly("allsounds", &G::allsounds);
  t.handler("PauseBtnClicked", &G::PauseBtnClicked);
  t.handler("ResumeBtnClicked", &G::ResumeBtnClicked);
  t.handler("RestartBtnClicked", &G::RestartBtnClicked);
  t.handler("NextBtnClicked", &G::NextBtnClicked);
  t.handler("MainMenuBtnClicked", &G::MainMenuBtnClicked);
  t.handler("RateUsBtnCliked", &G::RateUsBtnCliked);
  t.handler("LaterBtnClicked", &G::LaterBtnClicked);
  t.handler("OkBtnObjective", &G::OkBtnObjective);
  t.handler("RadioBtnClicked", &G::RadioBtnClicked);
  t.handler("musicBtn", &G::musicBtn);
  t.handler("soundbtn", &G::soundbtn);
  t.handler("linkButtonClick", &G::linkButtonClick);
  t.handler("changeCard", &G::changeCard);
  t.handler("GetSounds", &G::GetSounds);
}

namespace game {

using platform::AdService;
using platform::BannerSlot;

namespace {

// At this scale one game second lasts 10,000 real seconds.
constexpr float kPausedTimeScale = 0.0001f;
constexpr int32_t kMenuScene = 0;

// A level opened by a video goes on to the highest open level, never past
// this index, whatever the mode's own last level.
constexpr int32_t kLastVideoLevel = 9;
// The level index at which a locked mode sends the player back to the menu.
constexpr int32_t kLockedFromLevel = 3;

}  // namespace

void GameController::start() {
  registerInstance(this);
  engine::AudioListener::setVolume(1);
  // The count is static and outlives the scene, so a reload would otherwise begin with the radio
  // position of the last attempt.
  songNumber = 0;
  if (GameMode::isCargo(PlayerPrefsHandler::SelectedModeNumber()))
    AdService::hideBannerAd();
  else
    AdService::showBannerAd(BannerSlot::TopLeftBox);
  invokeRepeating("changeCard", 1, 1.9);
  invoke("GetSounds", 2);
  platform::sendAnalyticsEvent("LevelSelection");
}

void GameController::update() {
  songNoChange = songNumber;
  modeNumber = PlayerPrefsHandler::SelectedModeNumber();
}

void GameController::click() {
  UiObjectHandler* ui = UiObjectHandler::Instance();
  if (ui && ui->btnclicked) ui->btnclicked->playOneShot(ui->btnclip);
}

void GameController::stopRadioSong() {
  AudioManager* am = AudioManager::Instance();
  if (engine::AudioSource* s = am ? am->song(songNoChange - 1) : nullptr) s->stop();
}

// Runs 2 s after start(), and again from LevelController::CutSceneEnd(), each time replacing the
// stored group.
void GameController::GetSounds() {
  allsounds = scene().find(kSoundGroup);
}

// Draws one index and gives that one picture to all six cards, so the single linkNo fits whichever
// card is pressed. With four pictures r is 0 to 3. An empty list leaves the cards and linkNo as
// they are.
void GameController::changeCard() {
  if (promImages.empty()) return;
  int32_t r = engine::Random::range(0, static_cast<int32_t>(promImages.size()));
  for (engine::GameObject* card : {promcard1, promcard2, promcard3, promcard4, promcard5, promcard6}) {
    engine::Button* b = card ? card->getComponent<engine::Button>() : nullptr;
    if (engine::Image* image = b ? b->image() : nullptr) image->setSprite(promImages[r]);
  }
  linkNo = r;
}

void GameController::linkButtonClick() {
  platform::Links::openPromotedGame(linkNo);
}

void GameController::PauseBtnClicked() {
  // Stops the sound but leaves songNumber alone, so that ResumeBtnClicked() can find the same song
  // and play it again.
  if (songNumber > 0) stopRadioSong();
  AdService::showBannerAd(BannerSlot::TopLeftBox);
  AdService::showInterstitialAd(platform::AdNetwork::AdMob);
  UiObjectHandler* ui = UiObjectHandler::Instance();
  setShown(ui->gamePlayPanel, false);
  setShown(ui->pausePanel, true);
  click();
  engine::AudioListener::setVolume(0);
  engine::Time::setTimeScale(kPausedTimeScale);
}

void GameController::ResumeBtnClicked() {
  if (songNumber > 0) {
    AudioManager* am = AudioManager::Instance();
    if (engine::AudioSource* s = am ? am->song(songNoChange - 1) : nullptr) s->play();
  }
  AdService::showBannerAd(BannerSlot::TopLeft);
  engine::Time::setTimeScale(1);
  // Raised before click() below, which would otherwise play at the pause's volume of 0.
  engine::AudioListener::setVolume(1);
  UiObjectHandler* ui = UiObjectHandler::Instance();
  setShown(ui->gamePlayPanel, true);
  setShown(ui->pausePanel, false);
  click();
}

void GameController::RestartBtnClicked() {
  // Undoes the slow time scale of a pause or an outcome; the volume and the radio count are reset
  // by start() once the scene has loaded again.
  engine::Time::setTimeScale(1);
  click();
  AdService::showBannerAd(BannerSlot::TopLeft);
  engine::Scenes::reload();
}

void GameController::MainMenuBtnClicked() {
  engine::Time::setTimeScale(1);
  AdService::showInterstitialAd(platform::AdNetwork::EngineNetwork);
  engine::Scenes::load(kMenuScene);
  click();
}

void GameController::NextBtnClicked() {
  engine::Time::setTimeScale(1);
  const GameMode* mode = GameMode::of(modeNumber);
  if (!keys::levelOpenedByVideo()) {
    // The index is raised and read back before the lock and the last level are tested, so both
    // tests see the level about to be played: from index 2 it becomes 3, where a lock sends the
    // player to the menu.
    PlayerPrefsHandler::setSelectedLevelWRTModeNo(PlayerPrefsHandler::SelectedLevelWRTModeNo() + 1);
    int32_t level = PlayerPrefsHandler::SelectedLevelWRTModeNo();
    if (mode) {
      // A locked mode sends the player back to the menu's mode selection at its fourth level.
      std::optional<IntKey> lock = mode->lockFlag();
      if (lock && level == kLockedFromLevel && lock->get() != 1) {
        engine::Scenes::load(kMenuScene);
        keys::ModeSelection.set(1);
      } else {
        engine::Scenes::load(mode->scene);
        // With a lastLevel of 9, an index of 10 goes back to 9, so Next after the last level plays
        // that level again.
        if (level > mode->lastLevel) PlayerPrefsHandler::setSelectedLevelWRTModeNo(mode->lastLevel);
      }
    }
  } else {
    // The unlocked value is a count, so the highest open index is one less: 5 gives index 4, while
    // 12 gives 11, which is cut to 9.
    int32_t highest = PlayerPrefsHandler::UnlockedLevelWRTModeNo() - 1;
    PlayerPrefsHandler::setSelectedLevelWRTModeNo(std::min(highest, kLastVideoLevel));
    if (mode) engine::Scenes::load(mode->scene);
    keys::setLevelOpenedByVideo(false);
  }
  click();
}

void GameController::RateUsBtnCliked() {
  platform::Links::openStorePage();
  UiObjectHandler* ui = UiObjectHandler::Instance();
  setShown(ui->levelWinPanel, true);
  setShown(ui->rateUsPanel, false);
  // LevelCompleted() offers the panel only while this key is not 1; LaterBtnClicked() leaves it
  // alone, so the offer can return.
  keys::rateus.set(1);
}

void GameController::LaterBtnClicked() {
  UiObjectHandler* ui = UiObjectHandler::Instance();
  setShown(ui->levelWinPanel, true);
  setShown(ui->rateUsPanel, false);
  click();
}

void GameController::OkBtnObjective() {
  setShown(UiObjectHandler::Instance()->objectivePanel, false);
  AdService::showBannerAd(BannerSlot::TopLeft);
  click();
}

void GameController::RadioBtnClicked() {
  // Songs 0 to 5 in turn, each press stopping the one before (song 5 before song 0).
  if (songNumber >= 0 && songNumber < kRadioSongs) {
    AudioManager* am = AudioManager::Instance();
    if (engine::AudioSource* s = am ? am->song(songNumber) : nullptr) s->play();
    int32_t before = songNumber == 0 ? kRadioSongs - 1 : songNumber - 1;
    if (engine::AudioSource* s = am ? am->song(before) : nullptr) s->stop();
    // The first press plays song 0 and leaves 1 here, so code that wants the current song
    // subtracts 1. Playing song 5 wraps the count to 0, and the next press starts over.
    songNumber = (songNumber + 1) % kRadioSongs;
  }
  click();
}

void GameController::musicBtn() {
  AudioManager* am = AudioManager::Instance();
  engine::Image* image = music ? music->image() : nullptr;
  int32_t was = musicNo++;
  if (was == 0) {
    setShown(am ? am->audi : nullptr, false);
    if (image) image->setSprite(musicoff);
    musicNo = 1;
  } else if (was == 1) {
    setShown(am ? am->audi : nullptr, true);
    if (image) image->setSprite(musicon);
    musicNo = 0;
  }
}

void GameController::soundbtn() {
  // Before the group is found (the first 2 s) there is nothing to switch.
  engine::Image* image = sound ? sound->image() : nullptr;
  int32_t was = soundNo++;
  if (was == 0) {
    engine::Log::write("working1");
    setShown(allsounds, false);
    if (image) image->setSprite(soundoff);
  }
  // Tests the raised count, not the old one: the first press makes it 1 and stops there, the
  // second makes it 2, switches the group on and returns it to 0.
  if (soundNo == 2) {
    engine::Log::write("working2");
    setShown(allsounds, true);
    if (image) image->setSprite(soundon);
    soundNo = 0;
  }
}

}  // namespace game
