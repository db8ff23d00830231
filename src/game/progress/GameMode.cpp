/*
 * Holds the modes as one constant table; lookups return pointers into it or derive from a row, so
 * callers own nothing.
 */
#include "game/progress/GameMode.h"

#include "game/progress/StoreKeys.h"

namespace game {

namespace {

// Career lifts overlay 1, which cargo and stunt both check, so those two share the flag
// Watched_Video_Mode1; classic checks overlay 0, which cargo lifts.
constexpr GameMode kModes[] = {
    {GameMode::kCareer, "career", "GamePlay", 9, GameMode::kNone, false, 1},
    {GameMode::kClassic, "classic", "GamePlay2", 9, 0, false, 2},
    {GameMode::kCargo, "cargo", "GamePlay3", 9, 1, true, 0},
    {GameMode::kStunt, "stunt", "newmode", 29, 1, false, GameMode::kNone},
};

}  // namespace

std::span<const GameMode> GameMode::all() { return kModes; }

const GameMode* GameMode::of(int32_t number) {
  for (const GameMode& m : kModes)
    if (m.number == number) return &m;
  return nullptr;
}

bool GameMode::isCargo(int32_t number) {
  const GameMode* m = of(number);
  return m && m->cargo;
}

std::optional<IntKey> GameMode::lockFlag() const {
  if (lockOverlay == kNone) return std::nullopt;
  return keys::Watched_Video_Mode(lockOverlay);
}

}  // namespace game
