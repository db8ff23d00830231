#pragma once
// The garage's scene parts made from the vehicle list (garage.json):
//
//   {"generate": "garageShowroom", "name": "Vehicles", ...object keys}
//     the showroom's vehicles, children Vehicle0, Vehicle1, ... (only the
//     first shown): each the drawing parts of the vehicle's prefab, without
//     its physics, driving or sounds;
//   {"generate": "garagePanel", "path": "Canvas/Garage", "showroom": "Showroom/.../Vehicles", ...object node}
//     the authored garage panel, whose VehicleSelectionScript gets the
//     vehicle objects, prices, video targets and names, and whose name
//     label starts with vehicle 0's name.
#include "engine/core/Value.h"

namespace engine {
class ContentLibrary;
}

namespace game {

class GarageGenerator {
 public:
  static engine::Value showroom(const engine::Value& node, engine::ContentLibrary& content);
  static engine::Value panel(const engine::Value& node, engine::ContentLibrary& content);
};

}  // namespace game
