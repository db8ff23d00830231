/*
 * Refreshes the badges of a level panel whenever it is enabled: a badge index becomes a level key,
 * BestTimes is asked for it, and a stored time is shown as text.
 */
#include "game/runs/BestTimeLabels.h"

#include "engine/core/Clock.h"
#include "engine/runtime/Engine.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "game/runs/BestTimes.h"
#include "game/runs/RunFile.h"

TREKMOOR_REGISTER(game::BestTimeLabels, "BestTimeLabels", t) {
  t.FIELD(badges);
  t.FIELD(labels);
  t.FIELD(truckLevels);
}

namespace game {

std::string BestTimeLabels::labelOf(double seconds) {
  return "best " + formatRunTime(seconds);
}

void BestTimeLabels::onEnable() {
  const std::string& pack = engine::Engine::current().scenes().pack().name;
  int32_t mode = truckLevels ? -1 : PlayerPrefsHandler::SelectedModeNumber();
  // Badge 2 stands for level 3 on the truck screens and for level index 2 elsewhere.
  int32_t first = truckLevels ? 1 : 0;
  for (size_t i = 0; i < badges.size(); ++i) {
    std::optional<int64_t> best = BestTimes::best(levelKey(pack, mode, first + static_cast<int32_t>(i)));
    // Best times are kept in fixed steps, so they are scaled to seconds first.
    if (best && i < labels.size() && labels[i])
      labels[i]->setText(labelOf(static_cast<double>(*best) * engine::Clock::kFixedStep));
    if (badges[i]) badges[i]->setActive(best.has_value());
  }
}

}  // namespace game
