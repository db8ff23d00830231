#include "game/runs/WinBestTime.h"

#include "engine/core/Clock.h"
#include "game/runs/BestTimeLabels.h"
#include "game/runs/BestTimes.h"

TREKMOOR_REGISTER(game::WinBestTime, "WinBestTime", t) {
  t.FIELD(label);
}

namespace game {

void WinBestTime::onEnable() {
  seen_ = BestTimes::lastOffer().serial;
  if (label) label->setText("");
}

void WinBestTime::update() {
  const BestTimes::Offer& offer = BestTimes::lastOffer();
  if (!label || offer.serial == seen_) return;
  seen_ = offer.serial;
  label->setText(offer.wasNew ? kNewBest
                              : BestTimeLabels::labelOf(static_cast<double>(offer.best) * engine::Clock::kFixedStep));
}

}  // namespace game
