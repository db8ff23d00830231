#pragma once
// The garage's vehicles as scene objects, one per entry of garage.json, in
// its order (see GarageCatalog for the file):
//
//   {"generate": "garageVehicles", "path": "Vehicles", ...object keys,
//    "kit": {...instance keys} | "NAME"}
//
// gives the object "Vehicles" (the last part of "path", which is how the
// scene's references reach it: "Vehicles" for a scene root, "./Vehicles"
// inside a prefab) holding Vehicle0, Vehicle1, ...: each an instance of its
// entry's prefab with the kit's keys ("active", "tag", "position",
// "rotation", "scale", "set", "components", "overrides", "children") applied.
// A kit named by a string is content/kits/NAME.json. In the kit's texts
// "$vehicle" stands for the vehicle's own path ("Vehicles/Vehicle2"), so a
// component added by the kit can name the vehicle's children.
#include "engine/core/Value.h"

namespace engine {
class ContentLibrary;
}

namespace game {

class VehicleListGenerator {
 public:
  static constexpr const char* kName = "garageVehicles";
  // Throws engine::ContentError on a bad node, kit or garage file.
  static engine::Value expand(const engine::Value& node, engine::ContentLibrary& content);
};

}  // namespace game
