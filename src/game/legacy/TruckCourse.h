#pragma once
// The levels of the truck screens, written compactly in
// content/courses/trucks/NAME.json and expanded by two scene generators:
//
//   {"generate": "truckLevel", "name": "Level3", "course": "trucks/level3", "active": false}
//   {"generate": "truckParking", "name": "Parking3", "course": "trucks/level3"}
//
// A course file:
//   "corner"    [x, y, z]  world corner of the level's ground
//   "ground"    Terrain fields (size, waves, noise, road width, ...) but the road
//   "road"      [[x, z], ...] metres from the corner: the truck starts on the
//               first point facing the second; the parking bay lies at the last
//   "breakers"  [s, ...] speed breakers, metres along the road
//   "water"     [{"at": [x, z], "size": [w, l]}, ...] ponds (x by z metres)
//   "cargo"     [[x, y, z], ...] boxes, in the frame of the truck's start pose
//   "landscape" a look of courses/landscapes.json: the ground's textures and
//               surfaces, and a "Landscape" object of scenery and skyline
//
// The level object holds "Ground" (tagged "earth"), "Start" (the truck's
// start pose), "Route" (markers tagged "route" at the road's bends, each
// switched off as the truck passes, for the autopilot), "SpeedBreakers",
// "Water", "Cargo" and "FailHit" (a floor far below that catches a truck
// fallen off the ground). The parking node is the bay: "WinHit" around
// "LevelWin". Every volume reaches only 1.3 m above the ground, so of the
// truck only its chassis meets them (one report per volume and step).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {
class ContentLibrary;
class Scene;
class Terrain;
}  // namespace engine

namespace game {

class CourseLandscape;

class TruckCourse {
 public:
  // Metres the truck's origin rests above the road (prefabs/trucks/truck.json).
  static constexpr float kRideHeight = 0.18f;

  // Reads a course; throws engine::ContentError naming the file and key.
  TruckCourse(engine::ContentLibrary& content, const std::string& name);
  ~TruckCourse();
  TruckCourse(const TruckCourse&) = delete;
  TruckCourse& operator=(const TruckCourse&) = delete;

  engine::Value levelNode(const engine::Value& node) const;
  engine::Value parkingNode(const engine::Value& node) const;
  // The scene generators "truckLevel" and "truckParking": {"generate", "name", "course", "active"?}.
  static engine::Value levelGenerator(const engine::Value& node, engine::ContentLibrary& content);
  static engine::Value parkingGenerator(const engine::Value& node, engine::ContentLibrary& content);

  // World ground height under a point given in metres from the corner.
  float groundAt(engine::Vec2 local) const;
  engine::Vec3 startPosition() const;
  float startYaw() const;

 private:
  struct Pond {
    engine::Vec2 at, size;
  };
  // A point of the road `s` metres from its start, with its heading.
  engine::Vec2 alongRoad(float s, engine::Vec2& direction) const;
  engine::Vec3 world(engine::Vec2 local) const;
  std::string fault(const std::string& what) const;

  std::string file_;
  engine::Vec3 corner_{};
  engine::Value ground_;
  std::vector<engine::Vec2> road_;
  std::vector<float> breakers_;
  std::vector<Pond> water_;
  std::vector<engine::Vec3> cargo_;
  // The level's ground, made as the scene will make it, to read its heights.
  std::unique_ptr<engine::Scene> scratch_;
  engine::Terrain* terrain_ = nullptr;
  std::unique_ptr<CourseLandscape> land_;
};

}  // namespace game
