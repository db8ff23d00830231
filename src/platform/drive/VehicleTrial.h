#pragma once
// A vehicle's figures, measured by driving it on flat open ground the way a
// road test does: from a standstill at full throttle until it gains no more
// speed (the time to 100 km/h on the way and the top speed), then a full
// stop from 100 km/h (the distance). The vehicle stands settled on its
// wheels at the start; `step` advances the world by one fixed step.
// The rest comes from the vehicle as built: peak power, mass, the tyres'
// grip, the track between the outer wheels and the height of the centre of
// mass above the ground.
#include <functional>

namespace platform {

class DriveVehicle;

struct VehicleFigures {
  float zeroTo100 = -1;  // seconds; below 0 when it never reaches 100 km/h
  float topKmh = 0;
  float brake100 = -1;   // metres; below 0 when it never reaches 100 km/h
  float peakPowerKw = 0;
  float massKg = 0;
  float grip = 0;        // the tyres' sideways grip on road, in g
  float trackMetres = 0;
  float heightMetres = 0;  // of the centre of mass above the ground at rest

  // Stability: grip times the track against twice the height (how hard it
  // can corner before it slides or tips, whichever comes first).
  float stability() const;
  float powerToWeight() const { return massKg > 0 ? peakPowerKw * 1000 / massKg : 0; }  // W/kg
};

class VehicleTrial {
 public:
  static constexpr float kLongestRun = 90;  // seconds of full throttle at most

  static VehicleFigures run(DriveVehicle& vehicle, const std::function<void()>& step);
};

}  // namespace platform
