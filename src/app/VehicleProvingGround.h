#pragma once
// The garage's vehicles measured on the proving ground of the test-course
// pack (its "Proving" scene holds one inactive instance of each vehicle
// prefab, named as the prefab's root). The garage shows its stat bars from
// these figures, kept in content/vehicle-figures.json; `--measure-vehicles
// FILE` writes that file afresh after a vehicle's tuning changed, and a test
// checks that it is current.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/drive/VehicleTrial.h"

namespace app {

struct MeasuredVehicle {
  std::string prefab;
  platform::VehicleFigures figures;
};

class VehicleProvingGround {
 public:
  // Every vehicle of the garage, in the garage's order. Throws
  // engine::ContentError naming the prefab missing from the proving ground.
  static std::vector<MeasuredVehicle> measureGarage(const std::string& contentDir);
  // The figures file: {"vehicles": [{"prefab": ..., "zeroTo100": ..., ...}, ...]}.
  static void write(const std::vector<MeasuredVehicle>& measured, std::ostream& out);
};

}  // namespace app
