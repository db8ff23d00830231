#pragma once
// One level of a gameplay scene written as a short course description and
// expanded into its level object when the scene loads:
//
//   {"generate": "levelCourse", "path": "Levels/Level0",
//    "terrain": {Terrain fields: "size", "cellSize", "waves", "noiseAmplitude", ...},
//    "road": [[x, z], ...],        metres from the terrain's corner, which lies at the
//                                  world origin; the first point is the start, every
//                                  later one a checkpoint but the last, the goal
//    or "route": {...},            a seeded plan the road is laid out from (see
//                                  RoutePlan.h: length, checkpoints, bends, hairpins,
//                                  climb, hills, narrow passes, rocks, mud pits); its
//                                  ground is sized to it (no terrain "size"), its
//                                  climb and hills are added to the terrain's waves,
//                                  its rocks stand in "Rocks", its fords and mud
//                                  pits join the description's; the scenery lies
//                                  along the road. Ponds, fords and pits are then
//                                  [along, side, ...]: side metres right of the place
//                                  along the road (a negative along: metres behind
//                                  the start), and a follower's "around" is [along, side]
//    "goal": "finish" | "cargo" | "hold",
//    "bags": [1.5, ...],           coin bags along the road: segment + fraction
//    "gates": [2.4, ...],          barrier gates across the road, placed the same way
//    "ramps": [1.7, ...],          kickers on the road to jump from, placed the same way
//    "water": [[x, z, width, depth], ...],  deep ponds: driving in fails the level
//    "fords": [[x, z, width, depth], ...],  shallow water a vehicle drives through,
//                                  slowed by the "ford" surface, with a splash
//    "mudPits": [[x, z, radius], ...],      mud across the route (over the road too)
//    "scenery": {"seed": 3, "count": 40, "prefabs": ["props/pine", ...], "clear": 16},
//    "follower": {"around": [x, z], "radius": 30, "stop": 2.6},  a vehicle that
//                                  circles beside the road and halts while the player
//                                  stands in its stopping volume on the road
//    "slider": PATH,               the hold point's progress slider
//    "cutscene": true,             a cargo level that opens with the intro cut-scene
//    "mud": true,                  "road" volumes over the road, where the cargo
//                                  mode's vehicles throw up mud, and a road of mud
//    "surface": "grass",           what the ground off the road is made of, and the
//    "roadSurface": "road",        road (GroundSurface's names); ponds get shores
//    "landscape": "upland"}        the look of content/courses/landscapes.json
//                                  (see CourseLandscape.h): the ground's textures,
//                                  the surface off the road where "surface" is not
//                                  given, GroundSurfaces' patches of other ground
//                                  and a "Landscape" of scenery
//
// The level object carries its CheckpointController; its children are the
// start pose ("Start", facing the first checkpoint), the ground ("Ground", a
// Terrain with its collider), "Checkpoints" (only the first active), "Bags",
// "Gates", "Ramps" and "Fords" (when there are any), "Water", the goal ("Finish", "DropZone" or
// "HoldPoint"), the confetti, "Scenery", "Rocks" (a planned route's), the follower and, with a
// landscape, "Landscape". The course objects are instances of
// the course prefabs (content/prefabs/course); heights come from the level's
// own ground, so everything stands on it.
//
// The whole description is checked when the scene loads, but only the level
// object, its controller and its start pose (where the road starts, its
// height still unmeasured) are built then. The rest (the ground, measured
// now, every child but "Start", the controller's checkpoints and confetti,
// the start's height) is the node's "later" part, generated and built when
// the level first goes active: a scene with thirty levels loads about as
// fast as one with one.
#include "engine/core/Value.h"

namespace engine {
class ContentLibrary;
}

namespace game {

class LevelCourseGenerator {
 public:
  static constexpr const char* kName = "levelCourse";
  static constexpr const char* kContentsName = "levelCourse.contents";
  // Both throw engine::ContentError naming the level and the key at fault.
  // The level object, its contents deferred:
  static engine::Value expand(const engine::Value& node, engine::ContentLibrary& content);
  // Those contents, from the same description:
  static engine::Value expandContents(const engine::Value& node, engine::ContentLibrary& content);
};

}  // namespace game
