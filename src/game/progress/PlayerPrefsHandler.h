#pragma once
// The five keys that carry the player's place in the game, as static
// properties over the settings store. Each get is one read with its default,
// each set one write; the per-mode keys read "SelectedMode" afresh each time.
// The keys themselves are declared in StoreKeys.h.
#include <cstdint>
#include <string>

namespace game {

class PlayerPrefsHandler {
 public:
  static const std::string PP_Coins;
  static const std::string PP_vehicleSelected;
  static const std::string PP_selectedMode;
  static const std::string PP_selectedLevelWRTMode;  // + mode number
  static const std::string PP_unlockedLevelWRTMode;  // + mode number

  static int32_t CoinsPrice();
  static void setCoinsPrice(int32_t coins);
  // Adds to the balance, holding at the 32-bit limits instead of wrapping.
  static void addCoins(int64_t amount);

  static int32_t VehicleSelected();
  static void setVehicleSelected(int32_t vehicle);

  static int32_t SelectedModeNumber();
  static void setSelectedModeNumber(int32_t mode);

  static int32_t SelectedLevelWRTModeNo();
  static void setSelectedLevelWRTModeNo(int32_t level);

  static int32_t UnlockedLevelWRTModeNo();
  static void setUnlockedLevelWRTModeNo(int32_t count);
};

}  // namespace game
