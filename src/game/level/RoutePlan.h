#pragma once
// A course's route written as a short seeded plan and laid out here, the
// same every time from the same plan:
//
//   "route": {"seed": 7, "checkpoints": 12, "length": 1400, "bends": 0.6,
//             "switchbacks": 2, "climb": 30, "hills": 4, "narrows": 2,
//             "rocks": 16, "mudPits": 3, "margin": 60}
//
//   checkpoints  points between the start and the goal; the route runs
//                straight from point to point in checkpoints + 1 stretches
//   length       metres of route in all, the hairpins' short stretches included
//   bends        0 to 1: how far each stretch swings off straight up the
//                slope, left and right in turn (S-bends); 1 is up to 50 degrees
//   switchbacks  hairpins: the route crosses the slope, turns back up it
//                through two right angles kHairpinMetres apart and crosses
//                the other way, in stacked legs
//   climb        metres the ground rises from the start to the route's far end
//   hills        metres of crests and dips over the ground
//   narrows      passes between two rows of rocks close either side of the road
//   rocks        single rocks on the verges beside the line
//   mudPits      pits of mud across the road
//   fords        shallow water across the road, a square kFordWidth wider
//                than the road either way (it lies across a stretch at any angle)
//   margin       metres of ground beyond the route on every side (the edges'
//                bank lies in it)
//   startAt      [x, z]: where in the scene the route starts, for a scene whose
//                vehicle starts where the scene puts it; the level is moved
//                there (without it the ground's corner is at the origin)
//
// The route starts heading up the slope (+z), its ground sized to it. No
// stretch comes within kClearance metres of another that is not its
// neighbour; a layout that would is drawn again from the next seed, up to
// kTries times. Rocks, passes and pits keep away from the route's points
// (where checkpoints are met) and off every other stretch's road.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace game {

class RoutePlan {
 public:
  static constexpr float kHairpinMetres = 42;
  static constexpr float kClearance = 32;
  static constexpr int kTries = 64;
  static constexpr float kPointClear = 16;  // metres from a route point that pits keep
  // Rocks keep further: a vehicle swings wide out of a sharp turn.
  static constexpr float kRockClear = 24;
  static constexpr float kPassTurn = 60;  // degrees: the sharpest turn into a narrow pass
  static constexpr float kPassGap = 3.2f;  // metres from the road's edge to a pass rock's middle

  struct Rock {
    engine::Vec2 at;
    float yaw;  // degrees
  };
  struct Pit {
    engine::Vec2 at;
    float radius;
  };
  struct Ford {
    engine::Vec2 at;
    float size;  // metres a side
  };
  static constexpr float kFordWidth = 8;
  // `fail(key, what)` throws; `roadWidth` is the width of the level's road.
  using Fail = std::function<void(const std::string& key, const std::string& what)>;
  RoutePlan(const engine::Value& plan, float roadWidth, const Fail& fail);

  // Metres from the ground's corner.
  const std::vector<engine::Vec2>& points() const { return points_; }
  engine::Vec2 groundSize() const { return size_; }
  // Where the level object stands so that the route starts at `startAt` (0, 0 without one).
  engine::Vec2 levelOffset() const { return offset_; }
  // Terrain waves ([amplitude, kx, kz]) of the climb and the hills.
  const std::vector<engine::Vec3>& waves() const { return waves_; }
  const std::vector<Rock>& rocks() const { return rocks_; }
  const std::vector<Pit>& mudPits() const { return pits_; }
  const std::vector<Ford>& fords() const { return fords_; }

 private:
  struct Numbers {
    int seed, checkpoints, switchbacks, narrows, rocks, pits, fords;
    float length, bends, climb, hills, margin;
  };
  static Numbers read(const engine::Value& plan, const Fail& fail);
  bool layOut(const Numbers& n, uint32_t seed);
  void shapeGround(const Numbers& n, uint32_t seed);
  void placeFeatures(const Numbers& n, uint32_t seed);
  bool clearOfOtherRoads(engine::Vec2 p, size_t stretch, float metres) const;
  float pointDistance(engine::Vec2 p) const;
  // Degrees the route turns at one of its inner points (signed: > 0 to the right).
  float signedTurnAt(size_t point) const;
  float turnAt(size_t point) const;

  float roadWidth_;
  std::vector<engine::Vec2> points_;
  std::vector<bool> hairpin_;  // per stretch: a hairpin's short one
  engine::Vec2 size_{}, offset_{};
  std::vector<engine::Vec3> waves_;
  std::vector<Rock> rocks_;
  std::vector<Pit> pits_;
  std::vector<Ford> fords_;
};

}  // namespace game
