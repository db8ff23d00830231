#pragma once
// The countdown of a level. It starts from the time limit of the saved level
// index (a fixed table for indices 0 to 29; the scene's own mins and secs
// beyond it), counts down in game time, shows minutes and seconds, and calls
// the level's time-up when less than a second of the last minute is left.
//
// A minute counts down from 59 to just below 1, so a 3:10 limit runs out
// after 9 + 3 x 58 = 183 s of game time; the time-up comes once, since the
// same frame turns mins to -1.
#include "engine/ui/Widgets.h"

namespace game {

class TimeManager : public engine::Component {
  TREKMOOR_REFLECT(TimeManager)
 public:
  struct Limit {
    int32_t mins;
    float secs;
  };
  static constexpr int32_t kTableLevels = 30;
  // The limit of level index `level`, or nothing outside the table.
  static const Limit* limitFor(int32_t level);

  int32_t level = 0;
  int32_t mins = 0;  // for levels outside the table: set in the scene
  float secs = 0;
  engine::Text* timetext = nullptr;
  engine::Text* rem_Text1 = nullptr;
  engine::Text* rem_Text2 = nullptr;
  float startSec = 0;
  int32_t startMin = 0;

  void Gametime();
  void start() override;
  void update() override;
};

}  // namespace game
