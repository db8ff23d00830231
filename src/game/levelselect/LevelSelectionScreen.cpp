#include "game/levelselect/LevelSelectionScreen.h"

#include <algorithm>
#include <string>

#include "game/common/SceneRefs.h"
#include "game/menu/MainMenuHandler.h"
#include "game/menu/SceneLoader.h"
#include "game/progress/GameMode.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "game/progress/StoreKeys.h"
#include "platform/ads/AdService.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/analytics/Analytics.h"
#include "platform/tween/ShineEffect.h"

TREKMOOR_REGISTER(game::LevelSelectionScreen, "LevelSelectionScreen", t) {
  using L = game::LevelSelectionScreen;
  t.FIELD(levelsArrayBtn);
  t.FIELD(WatchVideoBtn);
  t.FIELD(clickGlowImages);
  t.FIELD(completeImages);
  t.FIELD(nextBtn);
  t.FIELD(prevBtn);
  t.FIELD(btnclicked);
  t.FIELD(btnclip);
  t.FIELD(levelgrpNo);
  t.readOnly("modeNumber", &L::modeNumber);
  t.readOnly("LevelVideoIndex", &L::LevelVideoIndex);
  t.handler("NextBtnPressed", &L::NextBtnPressed);
  t.handler("PrevBtnPressed", &L::PrevBtnPressed);
  t.handler("SelectedLevel", &L::SelectedLevel);
  t.handler("PlayBtnPressed", &L::PlayBtnPressed);
  t.handler("WatchVideoforLevel", &L::WatchVideoforLevel);
}

namespace game {

namespace {

// Complete images hidden on every entry, whatever the number of levels.
constexpr size_t kCompleteImagesReset = 10;

}  // namespace

void LevelSelectionScreen::click() { playClick(btnclicked, btnclip); }

void LevelSelectionScreen::onEnable() {
  modeNumber = PlayerPrefsHandler::SelectedModeNumber();
  engine::Log::write("Mode Number :" + std::to_string(modeNumber));
  for (size_t i = 0; i < std::min(kCompleteImagesReset, completeImages.size()); ++i) setShown(completeImages[i], false);
  for (int32_t i = 0; i < static_cast<int32_t>(levelsArrayBtn.size()); ++i) {
    if (i < PlayerPrefsHandler::UnlockedLevelWRTModeNo()) {
      openLevel(i);
    } else {
      setInteractable(levelsArrayBtn[i], false);
      setShown(entry(WatchVideoBtn, i), true);
    }
    setShown(entry(clickGlowImages, i), false);
  }
  setAnimating(nextBtn, true);
  setAnimating(prevBtn, false);
}

void LevelSelectionScreen::openLevel(int32_t index) {
  engine::GameObject* button = entry(levelsArrayBtn, index);
  setInteractable(button, true);
  if (auto* shine = button ? button->getComponent<platform::ShineEffect>() : nullptr) shine->enable();
  setShown(entry(WatchVideoBtn, index), false);
  setShown(entry(completeImages, index), true);
}

void LevelSelectionScreen::showPage(int32_t page) {
  std::vector<engine::GameObject*> groups = levelGroups();
  for (int32_t k = 0; k < static_cast<int32_t>(groups.size()); ++k) setShown(groups[k], k == page);
}

// The arrows are the only bound on the page: the last page makes next
// non-interactable and the first makes previous so; a page outside the
// range (reachable only by calling the handler) changes nothing.
void LevelSelectionScreen::NextBtnPressed() {
  int32_t page = ++levelgrpNo;
  int32_t last = static_cast<int32_t>(levelGroups().size()) - 1;
  if (page < 1 || page > last) return;
  showPage(page);
  if (page == 1) setInteractable(prevBtn, true);
  if (page >= 2) {
    setAnimating(prevBtn, true);
    setAnimating(nextBtn, false);
  }
  if (page == last) setInteractable(nextBtn, false);
  click();
}

void LevelSelectionScreen::PrevBtnPressed() {
  int32_t page = --levelgrpNo;
  int32_t last = static_cast<int32_t>(levelGroups().size()) - 1;
  if (page < 0 || page > last) return;
  showPage(page);
  setInteractable(nextBtn, true);
  if (page == 0) setInteractable(prevBtn, false);
  click();
  if (page == 0) {
    setAnimating(nextBtn, true);
    setAnimating(prevBtn, false);
  }
}

void LevelSelectionScreen::SelectedLevel(int32_t levelNo) {
  setShown(nextBtn, true);
  PlayerPrefsHandler::setSelectedLevelWRTModeNo(levelNo);
  int32_t selected = PlayerPrefsHandler::SelectedLevelWRTModeNo();
  for (int32_t i = 0; i < static_cast<int32_t>(clickGlowImages.size()); ++i)
    setShown(clickGlowImages[i], i == selected);
  click();
}

void LevelSelectionScreen::PlayBtnPressed() {
  if (reportsLoading()) platform::sendAnalyticsEvent("LoadingGame");
  const GameMode* mode = GameMode::of(PlayerPrefsHandler::SelectedModeNumber());
  MainMenuHandler* menu = MainMenuHandler::Instance();
  if (!mode || !menu || !menu->sceneLoader) {
    click();
    return;
  }
  // The level about to be played counts as one opened by video exactly when
  // it lies beyond the unlocked count: a video asked for earlier in this
  // visit must not cost the win of an open level its progress.
  bool beyondOpen = PlayerPrefsHandler::SelectedLevelWRTModeNo() >= PlayerPrefsHandler::UnlockedLevelWRTModeNo();
  keys::setLevelOpenedByVideo(beyondOpen);
  setShown(menu->sceneLoader, true);
  menu->sceneLoader->LoadScene(mode->scene);
  click();
  platform::AdService::showInterstitialAd(platform::AdNetwork::AdMob);
}

void LevelSelectionScreen::WatchVideoforLevel(int32_t Level) {
  MainMenuHandler* menu = MainMenuHandler::Instance();
  platform::RewardedVideo::request(
      menu ? menu->offlinePanel : nullptr, [this] { WatchAdToUnlockLevel(LevelVideoIndex); },
      [this, Level] {
        LevelVideoIndex = Level;
        keys::setLevelOpenedByVideo(true);
      });
}

// Opens the level for this visit only (it is not saved as unlocked), at any
// unlocked count: a video watched to its end always opens its level.
void LevelSelectionScreen::WatchAdToUnlockLevel(int32_t levelIndex) {
  keys::Watched_Video.set(levelIndex);
  openLevel(levelIndex);
}

}  // namespace game
