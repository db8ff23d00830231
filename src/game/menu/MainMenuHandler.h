#pragma once
// The menu scene's controller: the start-up sequence (splash, banner,
// app-open ad, analytics), the moves between the menu's panels with their ad
// requests, clicks and events, the settings, the mode selection with its
// lock overlays, and the promotions, links and social rewards. Other menu
// screens use its offline notice and its loading screen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/SceneSingleton.h"
#include "engine/ui/Widgets.h"

namespace game {

class SceneLoader;

class MainMenuHandler : public engine::Component, public engine::SceneSingleton<MainMenuHandler> {
  TREKMOOR_REFLECT(MainMenuHandler)
 public:
  // Panels.
  engine::GameObject* mainMenuPanel = nullptr;
  engine::GameObject* vehicleSelectionPanel = nullptr;
  engine::GameObject* vehicleSelection3D = nullptr;
  engine::GameObject* modeSelectionPanel = nullptr;
  engine::GameObject* levelSelectionPanel = nullptr;  // modes 1 and 2
  engine::GameObject* levelselectionsnow = nullptr;   // mode 0
  engine::GameObject* levelselection1 = nullptr;      // mode 3
  engine::GameObject* storePanel = nullptr;
  engine::GameObject* settingpanel = nullptr;
  engine::GameObject* exitPanel = nullptr;
  engine::GameObject* offlinePanel = nullptr;
  engine::GameObject* splash_img = nullptr;
  engine::GameObject* audiomanager = nullptr;
  SceneLoader* sceneLoader = nullptr;

  engine::AudioSource* btnclicked = nullptr;
  engine::AudioClip* btnclip = nullptr;
  engine::Button* music = nullptr;
  engine::Button* sound = nullptr;
  engine::Sprite* musicon = nullptr;
  engine::Sprite* musicoff = nullptr;
  engine::Sprite* soundon = nullptr;
  engine::Sprite* soundoff = nullptr;
  int32_t musicNo = 0;
  int32_t soundNo = 0;

  // Mode selection.
  std::vector<engine::GameObject*> WatchAdToUnlockMode;  // lock overlays 0 to 2
  engine::Image* clickGlowCareer = nullptr;
  engine::Image* clickGlowClassic = nullptr;
  engine::Image* clickGlowcargo = nullptr;
  engine::Image* clickGlowstunt = nullptr;
  int32_t ModeVideoIndex = 0;

  // Promotions and social rewards.
  engine::Text* fbTxt = nullptr;
  engine::Text* instaTxt = nullptr;
  engine::Text* yTtext = nullptr;
  std::vector<engine::Sprite*> promImages;
  std::vector<engine::Sprite*> promcard;
  engine::GameObject* randomImage = nullptr;
  engine::GameObject* randomImage1 = nullptr;
  engine::GameObject* randomImage2 = nullptr;
  engine::GameObject* randomImagesnow1 = nullptr;
  engine::GameObject* randomImagesnow2 = nullptr;
  engine::GameObject* randomImagestunt1 = nullptr;
  engine::GameObject* randomImagestunt2 = nullptr;
  engine::GameObject* promcard1 = nullptr;
  engine::GameObject* promcard2 = nullptr;
  engine::GameObject* promcard3 = nullptr;
  int32_t linkNo = 0;
  int32_t linkNo1 = 0;

  // Whether the app-open ad is still to be tried: once per run of the game.
  static bool appopenads;
  // Each engine is a new run of the game: the app-open ad is to be tried again.
  static void attachTo(engine::Engine&) { appopenads = true; }

  void awake() override;
  void start() override;

  // Panel moves.
  void StartBtnMainMenuP();
  void BackBtnVehicleSelectionP();
  void StartBtnVehicleSelectionP();
  void BackBtnModeSelectionP();
  void NextBtnModeSelectionP();
  void BackBtnLevelSelectionP();
  void Store();
  void BackBtn();
  void SettingBtnPressed();
  void ExitBtnPressed();
  void YesBtnPressed();
  void NoBtnPressed();
  void CloseBtn();

  // Settings.
  void musicBtn();
  void soundbtn();
  void SetMobileController(int32_t index);

  // Mode selection and its locks.
  void ModeSelection(int32_t modeNo);
  void WatchVideoforMode(int32_t Mode);
  void CheckModeLock();
  void WatchAdUnlockMode(int32_t ModeIndex);

  // Promotions and links.
  void changeImage();
  void changeCard();
  void linkButtonClick();
  void linkButtonClickCard();
  void more_apps();
  void RateUs();
  void Privacypolicy();
  void SocailMediaLinks(int32_t ID);

  // Timed steps of the start-up.
  void Splash_Off();
  void ShowAppOpeneAds();

 private:
  void click();
  void showVehicleSelection(bool shown);
};

}  // namespace game
