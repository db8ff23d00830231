#pragma once
// The won mark of each level button: an open level shows its open badge,
// and a level the player has already won shows a tick over it. The levels
// below the highest open one are the won ones, since the open count grows
// only by winning the highest open level; a level opened by a video stays
// unmarked. Each badge sits on its level's open badge, so it shows only
// while that level is open.
#include <vector>

#include "engine/scene/Reflection.h"

namespace game {

class WonLevelBadges : public engine::Component {
  TREKMOOR_REFLECT(WonLevelBadges)
 public:
  std::vector<engine::GameObject*> badges;  // by level index

  void onEnable() override;
};

}  // namespace game
