#pragma once
// The garage's four stat bars of each vehicle, made from its figures as
// measured on the proving ground (content/vehicle-figures.json, written by
// trekmoor --measure-vehicles; see app/VehicleProvingGround):
//
//   speed         the top speed
//   power         peak power per kilogram
//   acceleration  the time from 0 to 100 km/h (shorter fills more)
//   stability     the tyres' grip times the track against the height of the
//                 centre of mass
//
// Each is scaled over the list: the best vehicle's bar is full, the worst's
// kLeast, the others in proportion between.
#include <string>
#include <vector>

#include "platform/drive/VehicleTrial.h"

namespace engine {
class ContentLibrary;
}

namespace game {

struct GarageCatalog;

struct StatFills {
  float speed = 0, power = 0, acceleration = 0, stability = 0;
};

class MeasuredStats {
 public:
  static constexpr const char* kFile = "vehicle-figures.json";
  static constexpr float kLeast = 0.15f;

  // The figures of the catalogue's vehicles, in its order. Throws
  // engine::ContentError naming the file and the vehicle at fault.
  static std::vector<platform::VehicleFigures> read(engine::ContentLibrary& content, const GarageCatalog& catalog);
  static std::vector<StatFills> fills(const std::vector<platform::VehicleFigures>& figures);
};

}  // namespace game
