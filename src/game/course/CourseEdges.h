#pragma once
// The edges of every course: the ground rises in a bank along each edge
// (the Terrain's rim), and just behind it stand four unseen walls that no
// vehicle passes, from below the lowest ground to well above the highest.
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace game {

struct CourseEdges {
  static constexpr float kRimWidth = 10;   // metres of bank along each edge
  static constexpr float kRimHeight = 5;   // metres it rises
  // The truck courses start close to their edges: a narrower bank there keeps
  // their flat ground behind the start as it was.
  static constexpr float kTruckRimWidth = 3;
  static constexpr float kWallHeight = 40;  // metres above the highest ground
  static constexpr float kWallThickness = 4;

  // The "Edge" object with its walls, for ground of `size` metres whose
  // corner is at `corner` (in the frame the object is placed in), its heights
  // between `low` and `high`.
  static engine::Value walls(engine::Vec3 corner, engine::Vec2 size, float low, float high);
};

}  // namespace game
