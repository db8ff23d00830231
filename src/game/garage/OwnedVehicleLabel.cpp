/*
 * Each frame derives both groups from the buy button's own active flag, so they stay opposite;
 * without a button the vehicle counts as locked.
 */
#include "game/garage/OwnedVehicleLabel.h"

#include "game/common/SceneRefs.h"

TREKMOOR_REGISTER(game::OwnedVehicleLabel, "OwnedVehicleLabel", t) {
  t.FIELD(buyBtn);
  t.FIELD(priceParts);
  t.FIELD(ownedLabel);
}

namespace game {

void OwnedVehicleLabel::lateUpdate() {
  bool owned = buyBtn && !buyBtn->activeSelf();
  for (engine::GameObject* part : priceParts) setShown(part, !owned);
  setShown(ownedLabel, owned);
}

}  // namespace game
