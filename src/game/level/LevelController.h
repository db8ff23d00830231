#pragma once
// One played level of a gameplay scene, from its start to its outcome.
//
// Start-up (when the component is enabled, as the scene loads): the chosen
// level object and vehicle are switched on, the vehicle on the level's start
// pose (mode 3: where the scene has it), and the objective panel shows; a
// cargo-mode level flagged for it first plays the 11 s intro cut-scene.
// Outcomes: the win (LevelCompleted), the failure by water (LevelFailed) and
// by time (TimeUpPanel). Each all but stops game time, swaps the HUD for its
// panel, silences the vehicle and the radio and asks for one interstitial per
// scene; the win pays 500 coins plus the coin bags, may announce that the next
// vehicle is affordable, opens the next level and may offer the rate-us panel.
// The win of a replay (ReplaySession) shows its panel but pays, announces,
// opens and offers nothing: that was done when the run was played.
//
// One outcome per level attempt: once an outcome has shown, later ones (the
// finish entered again, a hold point completing after the finish, the clock
// running out behind the win panel) change nothing.
//
// Saved indices with no object behind them (a level not built, a vehicle the
// scene lacks) fall back to the last level and to vehicle 0, so a stale save
// still plays.
#include <vector>

#include "engine/runtime/SceneSingleton.h"
#include "engine/ui/Widgets.h"

namespace platform {
class DriveSettings;
class OrbitCamera;
}  // namespace platform

namespace game {

class LevelController : public engine::Component, public engine::SceneSingleton<LevelController> {
  TREKMOOR_REFLECT(LevelController)
 public:
  static constexpr float kOutcomeTimeScale = 0.0001f;  // all but stopped, never 0
  static constexpr int32_t kWinPayment = 500;
  static constexpr int32_t kCountUpStep = 13;
  static constexpr int32_t kCountUpEnd = 500;
  static constexpr double kCountUpTick = 0.05;  // real seconds
  static constexpr double kRateUsDelay = 0.8;   // game seconds
  static constexpr double kCutSceneLength = 11;
  static constexpr double kFadeLength = 1.5;

  std::vector<engine::GameObject*> vehicles;
  std::vector<engine::GameObject*> levels;
  std::vector<engine::Transform*> startPositions;
  platform::DriveSettings* driveSettings = nullptr;
  bool isEnter = false;  // until the first outcome has asked for its interstitial
  int32_t currentVehicle = 0;
  engine::Text* winreward = nullptr;
  engine::GameObject* mobilecontrols = nullptr;
  engine::GameObject* cutscene = nullptr;
  engine::GameObject* fade = nullptr;
  engine::GameObject* cutsceneImg = nullptr;
  engine::GameObject* chaseCamera = nullptr;
  platform::OrbitCamera* roundcam = nullptr;

  // The objects the saved indices choose (with the fallbacks above).
  engine::GameObject* chosenVehicle() const;
  engine::GameObject* chosenLevel() const;
  bool levelOver() const { return levelOver_; }

  void awake() override;
  void onEnable() override;
  void start() override;

  void RotationCamActive();
  void RotationCamDisActive();
  void LevelCompleted();
  void LevelFailed();
  void TimeUpPanel();
  void Announcment_Open();
  void ok();
  void CutSceneEnd();
  void fadeDisactive();

 private:
  engine::Transform* chosenStart() const;
  bool playsCutScene() const;
  void placeVehicleAtStart();
  // False when an outcome has already decided this attempt.
  bool beginOutcome(const char* event);
  void silenceRadio();
  void silenceVehicle();
  void silenceBrakes();
  void silenceSoundGroup();
  void requestInterstitial();
  // Shows the announcement of `vehicle` when it is due (the win also hides
  // the banner, after the panel and before the picture and the key).
  void announceNextVehicle(int32_t vehicle, bool hideBanner);
  engine::Task TxtCharByChar();
  engine::Task RateUsPanelAfterLevelCompletion();

  bool levelOver_ = false;
  bool duplicate_ = false;  // a second controller, whose object is going
};

}  // namespace game
