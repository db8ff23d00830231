#pragma once
// The gameplay scene's registry of panels, texts, button sounds and vehicle
// prices. Code only reads it; the scene sets every field.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/SceneSingleton.h"
#include "engine/ui/Widgets.h"

namespace game {

class UiObjectHandler : public engine::Component, public engine::SceneSingleton<UiObjectHandler> {
  TREKMOOR_REFLECT(UiObjectHandler)
 public:
  engine::GameObject* gamePlayPanel = nullptr;  // the driving HUD
  engine::GameObject* okBtnOPanel = nullptr;    // the objective panel's OK button
  engine::GameObject* pausePanel = nullptr;
  engine::GameObject* levelFailPanel = nullptr;
  engine::GameObject* levelWinPanel = nullptr;
  engine::GameObject* rateUsPanel = nullptr;
  engine::GameObject* timeUpPanel = nullptr;
  engine::GameObject* objectivePanel = nullptr;
  engine::GameObject* AnnouncementPanel = nullptr;  // the new-vehicle announcement
  engine::Text* objectiveText = nullptr;
  engine::GameObject* coinCaptcherImage = nullptr;  // flashed when a coin bag is caught
  engine::AudioSource* btnclicked = nullptr;
  engine::AudioSource* typingSound = nullptr;
  engine::AudioClip* btnclip = nullptr;
  std::vector<int32_t> vehiclesPrice;  // by vehicle index, the garage's own prices

  void awake() override { registerInstance(this); }
};

}  // namespace game
