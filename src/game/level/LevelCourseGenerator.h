#pragma once
// One level of a gameplay scene written as a short course description and
// expanded into its level object when the scene loads:
//
//   {"generate": "levelCourse", "path": "Levels/Level0",
//    "terrain": {Terrain fields: "size", "cellSize", "waves", "noiseAmplitude", ...},
//    "road": [[x, z], ...],        metres from the terrain's corner, which lies at the
//                                  world origin; the first point is the start, every
//                                  later one a checkpoint but the last, the goal
//    "goal": "finish" | "cargo" | "hold",
//    "bags": [1.5, ...],           coin bags along the road: segment + fraction
//    "gates": [2.4, ...],          barrier gates across the road, placed the same way
//    "ramps": [1.7, ...],          kickers on the road to jump from, placed the same way
//    "water": [[x, z, width, depth], ...],
//    "scenery": {"seed": 3, "count": 40, "prefabs": ["props/pine", ...], "clear": 16},
//    "follower": {"around": [x, z], "radius": 30, "stop": 2.6},  a vehicle that
//                                  circles beside the road and halts while the player
//                                  stands in its stopping volume on the road
//    "slider": PATH,               the hold point's progress slider
//    "cutscene": true,             a cargo level that opens with the intro cut-scene
//    "mud": true,                  "road" volumes over the road, where the cargo
//                                  mode's vehicles throw up mud, and a road of mud
//    "surface": "grass",           what the ground off the road is made of, and the
//    "roadSurface": "road"}        road (GroundSurface's names); ponds get shores
//
// The level object carries its CheckpointController; its children are the
// ground ("Ground", a Terrain with its collider), the start pose ("Start",
// facing the first checkpoint), "Checkpoints" (only the first active), "Bags",
// "Gates", "Ramps" (when there are any), "Water", the goal ("Finish", "DropZone" or "HoldPoint"), the
// confetti, "Scenery" and the follower. The course objects are instances of
// the course prefabs (content/prefabs/course); heights come from the level's
// own ground, so everything stands on it.
#include "engine/core/Value.h"

namespace engine {
class ContentLibrary;
}

namespace game {

class LevelCourseGenerator {
 public:
  static constexpr const char* kName = "levelCourse";
  // Throws engine::ContentError naming the level and the key at fault.
  static engine::Value expand(const engine::Value& node, engine::ContentLibrary& content);
};

}  // namespace game
