/*
 * Passes the static getters and setters straight through to the declared keys, caching no value.
 * The per-mode pairs build their key from the selected mode at the moment of the call, so the mode
 * has to be set before its level or unlock count.
 */
#include "game/progress/PlayerPrefsHandler.h"

#include <algorithm>

#include "game/progress/StoreKeys.h"

namespace game {

// Initialised after the keys they copy from, because StoreKeys.h is included earlier in this same
// unit.
const std::string PlayerPrefsHandler::PP_Coins = keys::Coins.name();
const std::string PlayerPrefsHandler::PP_vehicleSelected = keys::VehicleSelected.name();
const std::string PlayerPrefsHandler::PP_selectedMode = keys::SelectedMode.name();
const std::string PlayerPrefsHandler::PP_selectedLevelWRTMode = keys::SelectedLevelWRTMode.prefix;
const std::string PlayerPrefsHandler::PP_unlockedLevelWRTMode = keys::UnlockedLevelWRTMode.prefix;

int32_t PlayerPrefsHandler::CoinsPrice() { return keys::Coins.get(); }
void PlayerPrefsHandler::setCoinsPrice(int32_t coins) { keys::Coins.set(coins); }

void PlayerPrefsHandler::addCoins(int64_t amount) {
  // Added in 64 bits so the sum can pass the 32-bit range before the clamp: 2147483600 plus 500
  // gives 2147484100, which is stored as 2147483647.
  int64_t sum = static_cast<int64_t>(CoinsPrice()) + amount;
  setCoinsPrice(static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}

int32_t PlayerPrefsHandler::VehicleSelected() { return keys::VehicleSelected.get(); }
void PlayerPrefsHandler::setVehicleSelected(int32_t vehicle) { keys::VehicleSelected.set(vehicle); }

int32_t PlayerPrefsHandler::SelectedModeNumber() { return keys::SelectedMode.get(); }
void PlayerPrefsHandler::setSelectedModeNumber(int32_t mode) { keys::SelectedMode.set(mode); }

int32_t PlayerPrefsHandler::SelectedLevelWRTModeNo() { return keys::SelectedLevelWRTMode(SelectedModeNumber()).get(); }
void PlayerPrefsHandler::setSelectedLevelWRTModeNo(int32_t level) {
  keys::SelectedLevelWRTMode(SelectedModeNumber()).set(level);
}

// With mode 2 selected this reads UnlockedLevelWRTMode2, and gives 1 when nothing is stored.
int32_t PlayerPrefsHandler::UnlockedLevelWRTModeNo() { return keys::UnlockedLevelWRTMode(SelectedModeNumber()).get(); }
void PlayerPrefsHandler::setUnlockedLevelWRTModeNo(int32_t count) {
  keys::UnlockedLevelWRTMode(SelectedModeNumber()).set(count);
}

}  // namespace game
