/*
 * Puts the fills of the vehicle on show onto four bars each frame, taking the index from the
 * garage's singleton. The values are absolute, so the bars do not depend on the path browsed to
 * reach a vehicle. Without a garage instance nothing is touched.
 */
#include "game/garage/VehicleStatBars.h"

#include "engine/ui/Widgets.h"
#include "game/garage/VehicleSelectionScript.h"

TREKMOOR_REGISTER(game::VehicleStatBars, "VehicleStatBars", t) {
  using B = game::VehicleStatBars;
  t.field("speed", &B::speed);
  t.field("power", &B::power);
  t.field("acceleration", &B::acceleration);
  t.field("stability", &B::stability);
  t.field("speedFills", &B::speedFills);
  t.field("powerFills", &B::powerFills);
  t.field("accelerationFills", &B::accelerationFills);
  t.field("stabilityFills", &B::stabilityFills);
}

namespace game {

namespace {

// A null bar is skipped, and an index with no entry leaves the bar at its last fill.
void show(engine::Image* bar, const std::vector<float>& fills, int32_t index) {
  if (bar && index >= 0 && index < static_cast<int32_t>(fills.size())) bar->setFillAmount(fills[static_cast<size_t>(index)]);
}

}  // namespace

void VehicleStatBars::lateUpdate() {
  VehicleSelectionScript* garage = VehicleSelectionScript::Instance();
  if (!garage) return;
  int32_t i = garage->currentVehicle;
  show(speed, speedFills, i);
  show(power, powerFills, i);
  show(acceleration, accelerationFills, i);
  show(stability, stabilityFills, i);
}

}  // namespace game
