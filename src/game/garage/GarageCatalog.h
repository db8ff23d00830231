#pragma once
// The garage's vehicle list, one file shared by the menu's garage and every
// gameplay scene (content/garage.json), so that names, prices, video targets
// and pictures cannot drift apart between them:
//
//   {"vehicles": [
//     {"name": "MOOR JEEP", "prefab": "vehicles/jeep", "price": 0, "videos": 0,
//      "sprite": "garage/jeep", "announcement": "garage/announce-jeep"},
//     ...]}
//
// Entry i is vehicle index i everywhere (saved progress, price tables, the
// vehicle objects of each scene). "prefab" is the driven vehicle (its drawing
// parts also stand in the garage's showroom), "price" its coin price,
// "videos" the rewarded videos that unlock it instead, "sprite" its picture
// in lists and "announcement" the picture of the in-level "new vehicle"
// panel. The garage's stat bars are no column: they start at the fills
// authored for vehicle 0 and move by fixed steps when browsing.
// Vehicle 0 is always owned, whatever its price. Content may read the columns
// directly: {"from": "garage.json", "list": "vehicles", "key": "price"}.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Engine;
class ContentLibrary;
}

namespace game {

struct GarageVehicle {
  std::string name;
  std::string prefab;
  int32_t price = 0;
  int32_t videos = 0;
  std::string sprite;
  std::string announcement;
};

struct GarageCatalog {
  static constexpr const char* kFile = "garage.json";

  std::vector<GarageVehicle> vehicles;

  // Reads and checks the file; throws engine::ContentError naming the file
  // and the entry at fault (prefabs must exist, prices and video counts are
  // whole numbers from 0).
  static GarageCatalog read(engine::ContentLibrary& content);
  // The content check: the file reads and every picture it names is a known sprite.
  static std::vector<std::string> check(engine::Engine& e);
};

}  // namespace game
