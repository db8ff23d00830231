#include "game/garage/OwnedVehicleLabel.h"

#include "game/common/SceneRefs.h"

TREKMOOR_REGISTER(game::OwnedVehicleLabel, "OwnedVehicleLabel", t) {
  using L = game::OwnedVehicleLabel;
  t.field("buyBtn", &L::buyBtn);
  t.field("priceParts", &L::priceParts);
  t.field("ownedLabel", &L::ownedLabel);
}

namespace game {

void OwnedVehicleLabel::lateUpdate() {
  bool owned = buyBtn && !buyBtn->activeSelf();
  for (engine::GameObject* part : priceParts) setShown(part, !owned);
  setShown(ownedLabel, owned);
}

}  // namespace game
