#pragma once
// The four modes, numbered as saved under "SelectedMode": each with its
// gameplay scene, its last level index, the mode-lock flag its next level
// checks before the fourth level, whether it carries cargo, and the lock
// overlay that progress in it lifts in the menu.
#include <cstdint>
#include <optional>
#include <span>

#include "game/progress/StoreKey.h"

namespace game {

struct GameMode {
  static constexpr int32_t kCareer = 0;
  static constexpr int32_t kClassic = 1;
  static constexpr int32_t kCargo = 2;
  static constexpr int32_t kStunt = 3;
  static constexpr int32_t kNone = -1;  // no overlay

  int32_t number;
  const char* name;
  const char* scene;     // the gameplay scene, loaded by name
  int32_t lastLevel;     // highest level index
  int32_t lockOverlay;   // "Watched_Video_Mode" index next level checks at level index 3, or kNone
  bool cargo;            // levels carry cargo (intro cut-scene, drop zone, no banner)
  int32_t liftsOverlay;  // the overlay lifted by three open levels of this mode, or kNone

  // The modes in number order.
  static std::span<const GameMode> all();
  // The mode of that number, or null outside 0 to 3.
  static const GameMode* of(int32_t number);
  static bool isCargo(int32_t number);
  // The mode-lock flag next level checks; none for a mode without a lock.
  std::optional<IntKey> lockFlag() const;
};

}  // namespace game
