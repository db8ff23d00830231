#pragma once
// The best time under each won level button of a level selection: "best
// 0:41" for a level of the selected mode that has a best time, hidden for
// the others. Read when the screen is shown, so a new best shows on return.
// The truck screens have no modes: their runs are kept as mode -1 and their
// levels counted from 1, so there badge i is level i + 1.
#include <vector>

#include "engine/scene/Reflection.h"
#include "engine/ui/Widgets.h"

namespace game {

class BestTimeLabels : public engine::Component {
  TREKMOOR_REFLECT(BestTimeLabels)
 public:
  std::vector<engine::GameObject*> badges;  // by level index: shown when won
  std::vector<engine::Text*> labels;        // the badges' texts
  bool truckLevels = false;                 // the truck screens' level panel

  void onEnable() override;

  static std::string labelOf(double seconds);  // "best 0:41"
};

}  // namespace game
