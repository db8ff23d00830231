#pragma once
// Requests to put a vehicle back on the road, from whoever finds it stuck
// (the autopilot), answered by the course's recovery (which knows where the
// road is). A request waits until it is taken.
namespace engine {
class Engine;
}

namespace platform {

class DriveVehicle;

struct RecoveryRequests {
  static void ask(DriveVehicle& vehicle);
  // True once for each request for `vehicle`.
  static bool take(const DriveVehicle& vehicle);
  static void attachTo(engine::Engine&);  // a new engine starts with none
};

}  // namespace platform
