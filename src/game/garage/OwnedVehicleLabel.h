#pragma once
// The garage's price line of an owned vehicle: its coin and price give way
// to an "owned" label, so a vehicle the player has does not read as one
// that costs nothing. Owned is read off the buy button, which the garage
// shows exactly while the vehicle on display is locked.
#include <vector>

#include "engine/scene/Reflection.h"

namespace game {

class OwnedVehicleLabel : public engine::Component {
  TREKMOOR_REFLECT(OwnedVehicleLabel)
 public:
  engine::GameObject* buyBtn = nullptr;
  std::vector<engine::GameObject*> priceParts;  // shown while locked
  engine::GameObject* ownedLabel = nullptr;     // shown while owned

  // After the garage's own frame, which may have changed the buy button.
  void lateUpdate() override;
};

}  // namespace game
