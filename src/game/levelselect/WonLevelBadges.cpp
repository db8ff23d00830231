/*
 * Each time the panel is enabled, shows a mark for every level index below the selected mode's
 * unlocked count minus one.
 */
#include "game/levelselect/WonLevelBadges.h"

#include "game/common/SceneRefs.h"
#include "game/progress/PlayerPrefsHandler.h"

TREKMOOR_REGISTER(game::WonLevelBadges, "WonLevelBadges", t) {
  t.FIELD(badges);
}

namespace game {

void WonLevelBadges::onEnable() {
  // With 4 levels open, won is 3 and marks 0 to 2 show. With none open it is -1, and the signed
  // comparison then hides them all.
  int64_t won = static_cast<int64_t>(PlayerPrefsHandler::UnlockedLevelWRTModeNo()) - 1;
  for (size_t i = 0; i < badges.size(); ++i) setShown(badges[i], static_cast<int64_t>(i) < won);
}

}  // namespace game
