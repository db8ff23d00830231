#include "game/runs/WinBestTime.h"

#include "engine/core/Clock.h"
#include "game/runs/BestTimeLabels.h"
#include "game/runs/BestTimes.h"
#include "game/runs/ReplaySession.h"

TREKMOOR_REGISTER(game::WinBestTime, "WinBestTime", t) {
  t.FIELD(label);
}

namespace game {

void WinBestTime::awake() {
  // Once a scene, when the panel first shows: offers made before are other
  // attempts', and the line stays when the panel shows again (after the
  // rate-us panel). A replay's win offers nothing: the line is the one its
  // run's win showed.
  seen_ = ReplaySession::replaying() ? 0 : BestTimes::lastOffer().serial;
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
