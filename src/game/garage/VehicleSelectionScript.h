#pragma once
// The garage: one vehicle of the list on show at a time, with its name, stat
// bars, price and rewarded-video progress; arrows to browse; unlocking with
// coins at once or with the vehicle's number of rewarded videos, one at a
// time across visits; and the vehicle on show handed on for play. Vehicle 0
// is always owned. Index i means the same vehicle in every list.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/SceneSingleton.h"
#include "engine/ui/Widgets.h"

namespace game {

class VehicleSelectionScript : public engine::Component, public engine::SceneSingleton<VehicleSelectionScript> {
  TREKMOOR_REFLECT(VehicleSelectionScript)
 public:
  // How far each stat bar moves per step through the list.
  static constexpr float kSpeedStep = 0.10f;
  static constexpr float kPowerStep = 0.12f;
  static constexpr float kAccelerationStep = 0.16f;
  static constexpr float kStabilityStep = 0.17f;

  std::vector<engine::GameObject*> vehiclesArray;
  engine::Text* adCounter = nullptr;
  std::vector<int32_t> totalVideoveh;
  std::vector<int32_t> vehiclesPrice;
  int32_t currentVehicle = 0;
  int32_t vehicleNumber = 0;
  // Owned flags in memory; 13 to begin with, and never fewer than the list.
  std::vector<bool> unlockVehicleFlag = std::vector<bool>(13, false);
  engine::Text* jeepPriceText = nullptr;
  engine::Text* totalCoinsTxt = nullptr;
  engine::Text* jeepnametxt = nullptr;
  engine::GameObject* buyBtn = nullptr;
  engine::GameObject* nextBtn = nullptr;
  engine::GameObject* vehselectiondata = nullptr;
  engine::GameObject* watchAdBtn = nullptr;
  engine::GameObject* notEnoughCoins = nullptr;
  engine::GameObject* prevBtnVehicle = nullptr;
  engine::GameObject* nextBtnVehicle = nullptr;
  engine::GameObject* unlockConfetti = nullptr;
  engine::Image* speed = nullptr;
  engine::Image* power = nullptr;
  engine::Image* acceleration = nullptr;
  engine::Image* stability = nullptr;
  engine::AudioSource* btnclicked = nullptr;
  engine::AudioClip* btnclip = nullptr;
  engine::AudioClip* unlockSound = nullptr;
  std::vector<std::string> jeepName;

  VehicleSelectionScript() { unlockVehicleFlag[0] = true; }

  void awake() override;
  void start() override;
  void onEnable() override;
  void update() override;

  void NextVehicle();
  void PreviousVehicle();
  void VehiclePurchase();
  void NotNowBtnClick();
  void WatchVideoforVehicle();
  void VehicleToGamePlay();
  void ConfettiOff();
  void vehicleDatOn();
  void vehicleDatOff();

  // What a completed video does: one more watched, and the unlock at the target.
  void WatchvideoAdSuccessed();
  bool owned(int32_t index) const;

 private:
  void VehiclePurchasing();
  void showCounter();
  void showPriceLine();
  void showVehicle(int32_t from, int32_t to);
  void moveBars(float direction);
  void unlockShown();
  void click();
  int32_t lastIndex() const { return static_cast<int32_t>(vehiclesArray.size()) - 1; }
  int32_t neededVideos(int32_t index) const;
  int32_t price(int32_t index) const;
};

}  // namespace game
