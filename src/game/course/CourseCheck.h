#pragma once
// The check of the gameplay scenes' courses (a scene check of --check-content), for what a player would
// hit: every level object with a CheckpointController and a "Ground" Terrain
// is driven in thought from its "Start" through its checkpoints, in order, to
// its goal ("Finish", "DropZone" or "HoldPoint"). A fault is reported when
//   - the road, or a point of the route, leaves the ground (the road's whole
//     width must lie on it);
//   - the ground between two points of the route climbs or falls more
//     steeply than kMaxGrade, or a checkpoint stands buried in the ground or
//     floats above it (it could not be driven through);
//   - a checkpoint or the goal lies in a pond (an object tagged "water"), or
//     the straight way to it from the point before runs through one (a ford,
//     tagged "ford", is driven through and counts as neither), or runs into
//     one of the level's solid "Rocks" (with kVehicleHalfWidth to spare);
//   - a checkpoint or the goal stands inside the level's scenery (the
//     "Scenery" and "Landscape" objects' meshes and scattered copies).
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

class CourseCheck {
 public:
  static constexpr float kMaxGrade = 0.58f;     // rise over run: about 30 degrees
  static constexpr float kGradeStep = 2;        // metres between the heights compared
  static constexpr float kBuriedMetres = 0.5f;  // a checkpoint's base this far below the ground
  static constexpr float kFloatMetres = 3;      // or this far above it
  static constexpr float kVehicleHalfWidth = 1.2f;  // metres a rock keeps from the way between points

  // Each fault names the scene file and the object at fault.
  static std::vector<std::string> faults(const engine::Scene& scene, const std::string& file);
};

}  // namespace game
