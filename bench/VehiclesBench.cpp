// Each garage vehicle on the test course's proving ground (the figures its
// stat bars are made from): 0-100 km/h, top speed and the stop from 100.
// N is the vehicle index of the garage. A vehicle that never reaches
// 100 km/h shows -1 for the two figures that need it.
#include "Bench.h"
#include "app/VehicleProvingGround.h"

namespace {

const bench::Group kVehicles{"vehicles", [] {
                               std::vector<bench::Figure> out;
                               auto measured = app::VehicleProvingGround::measureGarage(TREKMOOR_CONTENT_DIR);
                               for (size_t i = 0; i < measured.size(); ++i) {
                                 const auto& f = measured[i].figures;
                                 std::string n = "vehicle_" + std::to_string(i);
                                 out.push_back({n + "_0_100_s", f.zeroTo100, "s"});
                                 out.push_back({n + "_top_kmh", f.topKmh, "km/h"});
                                 out.push_back({n + "_brake_100_m", f.brake100, "m"});
                               }
                               return out;
                             }};

}  // namespace

void bench::registerVehiclesBench() {
  engine::Registry<bench::Group>::global().add(kVehicles);
}
