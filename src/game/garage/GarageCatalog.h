#pragma once
// The garage's vehicle list, one file shared by the menu's garage and the
// gameplay scenes (content/garage.json), so names, prices and video targets
// cannot drift apart:
//
//   {"vehicles": [
//     {"name": "Moor Runner", "prefab": "vehicles/jeep", "price": 0, "videos": 0, "sprite": "garage/jeep"},
//     ...]}
//
// Entry i is vehicle index i. "prefab" is the driven vehicle (its drawing
// parts also stand in the garage's showroom), "price" the coin price,
// "videos" the rewarded videos that unlock it instead, "sprite" its picture
// in lists. Vehicle 0 is always owned, whatever its price.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class ContentLibrary;
}

namespace game {

struct GarageVehicle {
  std::string name;
  std::string prefab;
  int32_t price = 0;
  int32_t videos = 0;
  std::string sprite;
};

struct GarageCatalog {
  static constexpr const char* kFile = "garage.json";

  std::vector<GarageVehicle> vehicles;

  // Reads and checks the file; throws engine::ContentError naming the file
  // and the entry at fault (prefabs must exist; prices and counts are whole
  // numbers from 0).
  static GarageCatalog read(engine::ContentLibrary& content);
};

}  // namespace game
