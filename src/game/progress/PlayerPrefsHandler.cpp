#include "game/progress/PlayerPrefsHandler.h"

#include <algorithm>

#include "platform/store/SettingsStore.h"

namespace game {

using platform::SettingsStore;

const std::string PlayerPrefsHandler::PP_Coins = "Coins";
const std::string PlayerPrefsHandler::PP_vehicleSelected = "VehicleSelected";
const std::string PlayerPrefsHandler::PP_selectedMode = "SelectedMode";
const std::string PlayerPrefsHandler::PP_selectedLevelWRTMode = "SelectedLevelWRTMode";
const std::string PlayerPrefsHandler::PP_unlockedLevelWRTMode = "UnlockedLevelWRTMode";

int32_t PlayerPrefsHandler::CoinsPrice() { return SettingsStore::getInt(PP_Coins, 0); }
void PlayerPrefsHandler::setCoinsPrice(int32_t coins) { SettingsStore::setInt(PP_Coins, coins); }

void PlayerPrefsHandler::addCoins(int64_t amount) {
  int64_t sum = static_cast<int64_t>(CoinsPrice()) + amount;
  setCoinsPrice(static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}

int32_t PlayerPrefsHandler::VehicleSelected() { return SettingsStore::getInt(PP_vehicleSelected, 0); }
void PlayerPrefsHandler::setVehicleSelected(int32_t vehicle) { SettingsStore::setInt(PP_vehicleSelected, vehicle); }

int32_t PlayerPrefsHandler::SelectedModeNumber() { return SettingsStore::getInt(PP_selectedMode, 0); }
void PlayerPrefsHandler::setSelectedModeNumber(int32_t mode) { SettingsStore::setInt(PP_selectedMode, mode); }

int32_t PlayerPrefsHandler::SelectedLevelWRTModeNo() {
  return SettingsStore::getInt(PP_selectedLevelWRTMode + std::to_string(SelectedModeNumber()), 0);
}
void PlayerPrefsHandler::setSelectedLevelWRTModeNo(int32_t level) {
  SettingsStore::setInt(PP_selectedLevelWRTMode + std::to_string(SelectedModeNumber()), level);
}

int32_t PlayerPrefsHandler::UnlockedLevelWRTModeNo() {
  return SettingsStore::getInt(PP_unlockedLevelWRTMode + std::to_string(SelectedModeNumber()), 1);
}
void PlayerPrefsHandler::setUnlockedLevelWRTModeNo(int32_t count) {
  SettingsStore::setInt(PP_unlockedLevelWRTMode + std::to_string(SelectedModeNumber()), count);
}

}  // namespace game
