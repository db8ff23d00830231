/*
 * Runs the menu scene: start restores the stored state and schedules the timed steps, and from
 * then on button handlers hide one panel, show the next and request ads. The panels pass choices
 * on through stored keys: ModeSelection writes the mode number, NextBtnModeSelectionP picks the
 * level panel from it, and that panel reads it again when enabled. A mode's lock overlay is lifted
 * by a watched video or by progress in another mode, and both routes end in the same stored flag,
 * which CheckModeLock applies at start and on return from level selection.
 */
#include "game/menu/MainMenuHandler.h"

#include "engine/runtime/Engine.h"
#include "game/common/SceneRefs.h"
#include "game/common/SceneRefs.h"
#include "game/menu/SceneLoader.h"
#include "game/progress/GameMode.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "game/progress/StoreKeys.h"
#include "platform/ads/AdService.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/analytics/Analytics.h"
#include "platform/drive/DriveSettings.h"
#include "platform/links/Links.h"

TREKMOOR_REGISTER(game::MainMenuHandler, "MainMenuHandler", t) {
  using M = game::MainMenuHandler;
  t.FIELD(mainMenuPanel);
  t.FIELD(vehicleSelectionPanel);
  t.FIELD(vehicleSelection3D);
  t.FIELD(modeSelectionPanel);
  t.FIELD(levelSelectionPanel);
  t.FIELD(levelselectionsnow);
  t.FIELD(levelselection1);
  t.FIELD(storePanel);
  t.FIELD(settingpanel);
  t.FIELD(exitPanel);
  t.FIELD(offlinePanel);
  t.FIELD(splash_img);
  t.FIELD(audiomanager);
  t.FIELD(sceneLoader);
  t.FIELD(btnclicked);
  t.FIELD(btnclip);
  t.FIELD(music);
  t.FIELD(sound);
  t.FIELD(musicon);
  t.FIELD(musicoff);
  t.FIELD(soundon);
  t.FIELD(soundoff);
  t.readOnly("musicNo", &M::musicNo);
  t.readOnly("soundNo", &M::soundNo);
  t.FIELD(WatchAdToUnlockMode);
  t.FIELD(clickGlowCareer);
  t.FIELD(clickGlowClassic);
  t.FIELD(clickGlowcargo);
  t.FIELD(clickGlowstunt);
  t.readOnly("ModeVideoIndex", &M::ModeVideoIndex);
  t.FIELD(fbTxt);
  t.FIELD(instaTxt);
  t.FIELD(yTtext);
  t.FIELD(promImages);
  t.FIELD(promcard);
  t.FIELD(randomImage);
  t.FIELD(randomImage1);
  t.FIELD(randomImage2);
  t.FIELD(randomImagesnow1);
  t.FIELD(randomImagesnow2);
  t.FIELD(randomImagestunt1);
  t.FIELD(randomImagestunt2);
  t.FIELD(promcard1);
  t.FIELD(promcard2);
  t.FIELD(promcard3);
  t.readOnly("linkNo", &M::linkNo);
  t.readOnly("linkNo1", &M::linkNo1);
  t.staticField("appopenads", &M::appopenads);

  t.handler("StartBtnMainMenuP", &M::StartBtnMainMenuP);
  t.handler("BackBtnVehicleSelectionP", &M::BackBtnVehicleSelectionP);
  t.handler("StartBtnVehicleSelectionP", &M::StartBtnVehicleSelectionP);
  t.handler("BackBtnModeSelectionP", &M::BackBtnModeSelectionP);
  t.handler("NextBtnModeSelectionP", &M::NextBtnModeSelectionP);
  t.handler("BackBtnLevelSelectionP", &M::BackBtnLevelSelectionP);
  t.handler("Store", &M::Store);
  t.handler("BackBtn", &M::BackBtn);
  t.handler("SettingBtnPressed", &M::SettingBtnPressed);
  t.handler("ExitBtnPressed", &M::ExitBtnPressed);
  t.handler("YesBtnPressed", &M::YesBtnPressed);
  t.handler("NoBtnPressed", &M::NoBtnPressed);
  t.handler("CloseBtn", &M::CloseBtn);
  t.handler("musicBtn", &M::musicBtn);
  t.handler("soundbtn", &M::soundbtn);
  t.handler("SetMobileController", &M::SetMobileController);
  t.handler("ModeSelection", &M::ModeSelection);
  t.handler("WatchVideoforMode", &M::WatchVideoforMode);
  t.handler("CheckModeLock", &M::CheckModeLock);
  t.handler("changeImage", &M::changeImage);
  t.handler("changeCard", &M::changeCard);
  t.handler("linkButtonClick", &M::linkButtonClick);
  t.handler("linkButtonClickCard", &M::linkButtonClickCard);
  t.handler("more_apps", &M::more_apps);
  t.handler("RateUs", &M::RateUs);
  t.handler("Privacypolicy", &M::Privacypolicy);
  t.handler("SocailMediaLinks", &M::SocailMediaLinks);
  t.handler("Splash_Off", &M::Splash_Off);
  t.handler("ShowAppOpeneAds", &M::ShowAppOpeneAds);
}

namespace game {

using platform::AdNetwork;
using platform::AdService;
using platform::BannerSlot;

// Static, so the value outlives this component: when the menu scene loads again in the same run,
// start finds it false and skips the ad.
bool MainMenuHandler::appopenads = true;

namespace {

// A run of the game is one engine: each starts with the app-open ad untried.
constexpr int32_t kSavedFlagOrder[] = {1, 0, 2};
// Counts open levels, not won ones, because CheckModeLock compares it with a mode's unlocked
// count.
constexpr int32_t kLevelsForUnlock = 3;
// The menu reads a mode's open levels with no default: 0 where the mode
// was never played.
constexpr int32_t kNeverPlayed = 0;

}  // namespace

// LevelSelectionScreen reaches the scene loader and the offline notice through this instance;
// without it, its play button only clicks.
void MainMenuHandler::awake() { registerInstance(this); }

void MainMenuHandler::start() {
  engine::AudioListener::setVolume(1);
  // A level opened by video counts for one visit only, so a mark left from the last level played
  // is cleared before a new choice is made.
  keys::setLevelOpenedByVideo(false);
  // A stored 1 asks for the mode panel at this start. It is set back to 0 here so that the request
  // is used only once.
  if (keys::ModeSelection.get() == 1) {
    setShown(modeSelectionPanel, true);
    setShown(mainMenuPanel, false);
    keys::ModeSelection.set(0);
  }
  CheckModeLock();
  // The label shows the coins still to be earned: 500 until the reward is paid, 0 afterwards. The
  // amount has to match the one SocailMediaLinks adds.
  auto rewardLabel = [](engine::Text* label, const IntKey& paid) {
    if (label) label->setText(paid.get() != 0 ? " 0 " : " 500 ");
  };
  rewardLabel(fbTxt, keys::fb);
  rewardLabel(instaTxt, keys::insta);
  rewardLabel(yTtext, keys::yt);
  AdService::showBannerAd(BannerSlot::TopLeft);
  // These calls name their methods by string, so renaming changeImage, changeCard or Splash_Off
  // means changing the text here as well; the compiler will not notice a mismatch.
  invokeRepeating("changeImage", 1, 1.9);
  invokeRepeating("changeCard", 1, 1.9);
  invoke("Splash_Off", 1.8);
  // The flag is cleared after the first attempt, whether or not an ad was ready, because
  // ShowAppOpeneAds goes on retrying by itself.
  if (appopenads) {
    ShowAppOpeneAds();
    appopenads = false;
  }
  platform::sendAnalyticsEvent("GameStart");
}

void MainMenuHandler::click() { playClick(btnclicked, btnclip); }

// The panel and its separate 3D object are switched together, so that neither stays visible
// without the other.
void MainMenuHandler::showVehicleSelection(bool shown) {
  setShown(vehicleSelectionPanel, shown);
  setShown(vehicleSelection3D, shown);
}

// ---- panel moves ----

void MainMenuHandler::StartBtnMainMenuP() {
  setShown(mainMenuPanel, false);
  // The banner stays hidden during vehicle selection and comes back when StartBtnVehicleSelectionP
  // moves on to the modes.
  AdService::hideBannerAd();
  AdService::showInterstitialAd(AdNetwork::EngineNetwork);
  showVehicleSelection(true);
  click();
  platform::sendAnalyticsEvent("VehicleSelection");
}

void MainMenuHandler::BackBtnVehicleSelectionP() {
  setShown(mainMenuPanel, true);
  showVehicleSelection(false);
  click();
  AdService::showInterstitialAd(AdNetwork::AdMob);
  AdService::hideBannerAd();
}

void MainMenuHandler::StartBtnVehicleSelectionP() {
  showVehicleSelection(false);
  AdService::showBannerAd(BannerSlot::TopLeft);
  AdService::showInterstitialAd(AdNetwork::AdMob);
  setShown(modeSelectionPanel, true);
  click();
  platform::sendAnalyticsEvent("ModeSelection");
}

void MainMenuHandler::BackBtnModeSelectionP() {
  AdService::hideBannerAd();
  setShown(modeSelectionPanel, false);
  showVehicleSelection(true);
  click();
  AdService::showInterstitialAd(AdNetwork::AdMob);
}

void MainMenuHandler::NextBtnModeSelectionP() {
  setShown(modeSelectionPanel, false);
  // ModeSelection must have stored the number by now. Mode 3 opens levelselection1, mode 0 opens
  // levelselectionsnow, and any other value falls through to levelSelectionPanel.
  int32_t mode = PlayerPrefsHandler::SelectedModeNumber();
  setShown(mode == GameMode::kStunt    ? levelselection1
           : mode == GameMode::kCareer ? levelselectionsnow
                                       : levelSelectionPanel,
           true);
  click();
  AdService::showInterstitialAd(AdNetwork::AdMob);
  platform::sendAnalyticsEvent("LevelSelection");
}

void MainMenuHandler::BackBtnLevelSelectionP() {
  setShown(modeSelectionPanel, true);
  setShown(levelSelectionPanel, false);
  click();
  // Leaving the level panel drops the mark that a video watched there may have set, so it cannot
  // carry over to a level of another mode.
  keys::setLevelOpenedByVideo(false);
  // The mode panel is in view again, so its overlays are brought up to date with the stored flags
  // and progress.
  CheckModeLock();
}

void MainMenuHandler::Store() {
  setShown(storePanel, true);
  setShown(mainMenuPanel, false);
}

void MainMenuHandler::BackBtn() {
  setShown(storePanel, false);
  setShown(mainMenuPanel, true);
}

void MainMenuHandler::SettingBtnPressed() { setShown(settingpanel, true); }

void MainMenuHandler::ExitBtnPressed() {
  setShown(mainMenuPanel, false);
  setShown(exitPanel, true);
  click();
  AdService::showInterstitialAd(AdNetwork::AppLovin);
  // The exit panel uses a different banner slot; NoBtnPressed puts the banner back at TopLeft.
  AdService::showBannerAd(BannerSlot::TopLeftBox);
}

void MainMenuHandler::YesBtnPressed() { engine::Application::quit(); }

void MainMenuHandler::NoBtnPressed() {
  setShown(mainMenuPanel, true);
  setShown(exitPanel, false);
  AdService::showBannerAd(BannerSlot::TopLeft);
  click();
}

void MainMenuHandler::CloseBtn() { setShown(offlinePanel, false); }

// ---- settings ----

void MainMenuHandler::musicBtn() {
  // 0 means the music object is active and 1 that it is switched off; each press flips it. The
  // value is not stored, so every new handler starts from 0.
  if (musicNo == 0) {
    setShown(audiomanager, false);
    setButtonImage(music, musicoff);
    musicNo = 1;
  } else if (musicNo == 1) {
    setShown(audiomanager, true);
    setButtonImage(music, musicon);
    musicNo = 0;
  }
}

void MainMenuHandler::soundbtn() {
  if (soundNo == 0) {
    setButtonImage(sound, soundoff);
    soundNo = 1;
  } else if (soundNo == 1) {
    setButtonImage(sound, soundon);
    soundNo = 0;
  }
}

// The driving package keeps the on-screen controls for the run; the
// alternate truck screen reads two of the choices from "control".
void MainMenuHandler::SetMobileController(int32_t index) {
  using platform::MobileInputMode;
  // Every valid index sets the driving package's mode, but only 0 and 2 also write "control", as 3
  // and 5. Going from wheel to tilt therefore leaves "control" at 5. An index outside 0 to 3
  // changes nothing.
  switch (index) {
    case 0:
      platform::setMobileInputMode(MobileInputMode::TouchButtons);
      keys::control.set(3);
      break;
    case 1: platform::setMobileInputMode(MobileInputMode::Gyro); break;
    case 2:
      platform::setMobileInputMode(MobileInputMode::SteeringWheel);
      keys::control.set(5);
      break;
    case 3: platform::setMobileInputMode(MobileInputMode::Joystick); break;
    default: break;
  }
}

// ---- mode selection ----

void MainMenuHandler::ModeSelection(int32_t modeNo) {
  PlayerPrefsHandler::setSelectedModeNumber(modeNo);
  // A number that matches no mode leaves the glows as they were, although it has already been
  // stored.
  if (GameMode::of(modeNo)) {
    // Indexed by mode number, so the order is fixed: career 0, classic 1, cargo 2, stunt 3. A
    // further mode needs a further entry, or the loop reads past the end of the array.
    engine::Image* glows[] = {clickGlowCareer, clickGlowClassic, clickGlowcargo, clickGlowstunt};
    for (const GameMode& m : GameMode::all()) setShown(glows[m.number], m.number == modeNo);
  }
  click();
}

void MainMenuHandler::WatchVideoforMode(int32_t Mode) {
  // The last callback records which mode the video is for, and the reward callback reads it back
  // from ModeVideoIndex, so the recording has to happen before the reward.
  bool shown = platform::RewardedVideo::request(
      offlinePanel,
      [this] {
        WatchAdUnlockMode(ModeVideoIndex);
        engine::Log::write("Mod Video Step 2");
      },
      [this, Mode] { ModeVideoIndex = Mode; });
  if (shown) engine::Log::write("Mod Video Step 1");
}

// Hiding the overlay affects only the present scene; the stored flag is what lets CheckModeLock
// hide it again at the next menu start.
void MainMenuHandler::WatchAdUnlockMode(int32_t ModeIndex) {
  setShown(entry(WatchAdToUnlockMode, ModeIndex), false);
  keys::Watched_Video_Mode(ModeIndex).set(1);
  engine::Log::write("Mod Video Completed");
}

void MainMenuHandler::CheckModeLock() {
  for (const GameMode& m : GameMode::all()) {
    // liftsOverlay is the overlay that progress in this mode removes, which need not be the mode's
    // own. Modes that lift none are skipped before the value is used as an index.
    if (m.liftsOverlay == GameMode::kNone) continue;
    // Two open levels leave the overlay in place and three lift it. A mode that was never played
    // reads as 0 and lifts nothing.
    if (keys::UnlockedLevelWRTMode(m.number).get(kNeverPlayed) >= kLevelsForUnlock) {
      setShown(entry(WatchAdToUnlockMode, m.liftsOverlay), false);
      // Stored like a watched video, so from now on the flag alone keeps the overlay off.
      keys::Watched_Video_Mode(m.liftsOverlay).set(1);
    }
  }
  // Covers the overlays unlocked by video, which the progress loop does not see. Each pass can
  // only hide its own overlay, so the order has no effect on the result.
  for (int32_t i : kSavedFlagOrder)
    if (keys::Watched_Video_Mode(i).get() == 1) setShown(entry(WatchAdToUnlockMode, i), false);
}

// ---- promotions and links ----

void MainMenuHandler::changeImage() {
  int32_t index = engine::Random::range(0, static_cast<int32_t>(promImages.size()));
  // One sprite goes on all seven promotion buttons, so a single linkNo is enough to tell which
  // game any of them shows.
  engine::Sprite* sprite = entry(promImages, index);
  for (engine::GameObject* b : {randomImage, randomImage1, randomImage2, randomImagesnow1, randomImagesnow2,
                                randomImagestunt1, randomImagestunt2})
    setButtonImage(b, sprite);
  linkNo = index;
}

void MainMenuHandler::changeCard() {
  // Drawn over the image list's length: the two lists pair up game by game.
  int32_t index = engine::Random::range(0, static_cast<int32_t>(promImages.size()));
  engine::Sprite* sprite = entry(promcard, index);
  for (engine::GameObject* b : {promcard1, promcard2, promcard3}) setButtonImage(b, sprite);
  // Kept apart from linkNo because the cards draw their own index and usually show a different
  // game from the images.
  linkNo1 = index;
}

void MainMenuHandler::linkButtonClick() {
  click();
  // Opens the game drawn last by changeImage; before the first draw linkNo is still 0.
  platform::Links::openPromotedGame(linkNo);
}

void MainMenuHandler::linkButtonClickCard() {
  click();
  platform::Links::openPromotedGame(linkNo1);
}

void MainMenuHandler::more_apps() {
  click();
  platform::Links::openDeveloperPage();
}

void MainMenuHandler::RateUs() {
  click();
  platform::Links::openStorePage();
}

void MainMenuHandler::Privacypolicy() {
  click();
  platform::Links::openPrivacyPolicy();
}

void MainMenuHandler::SocailMediaLinks(int32_t ID) {
  struct Social {
    // Refers to the shared key object itself, so setting it below marks the reward as paid for the
    // whole game.
    const IntKey& paid;
    engine::Text* label;
  };
  const Social socials[] = {{keys::fb, fbTxt}, {keys::insta, instaTxt}, {keys::yt, yTtext}};
  // Has to come before the indexing, since IDs start at 1 and the array at 0: ID 2 picks
  // socials[1], and ID 0 would read before the array.
  if (ID < 1 || ID > 3) return;
  const Social& s = socials[ID - 1];
  // The 500 coins are paid on the first press only and do not depend on what happens on the page;
  // later presses just open it.
  if (s.paid.get() == 0) {
    PlayerPrefsHandler::addCoins(500);
    if (s.label) s.label->setText(" 0 ");
    s.paid.set(1);
  }
  platform::Links::openSocialPage(ID);
}

// ---- timed start-up steps ----

void MainMenuHandler::Splash_Off() {
  setShown(splash_img, false);
  setShown(mainMenuPanel, true);
}

// With no ad ready, the method schedules itself again after 0.6 and repeats this without a limit
// on tries. Once an ad is shown it returns before rescheduling, which ends the chain.
void MainMenuHandler::ShowAppOpeneAds() {
  if (AdService::appOpenAdReady()) {
    AdService::showAppOpenAd();
    return;
  }
  invoke("ShowAppOpeneAds", 0.6);
}

}  // namespace game
