#pragma once
// The look of a course: the ground's textures and its areas of other
// surface, the scenery strewn over it and the hills on its horizon, from a
// named entry of content/courses/landscapes.json:
//
//   "upland": {
//     "ground": {"texture": "tex/snowfield", "road": "tex/snowtrack", "color": "#ffffff",
//                "tile": 6, "surface": "snow", "roadSurface": "road"},
//     "areas": [{"surface": "gravel", "count": 8, "radius": [5, 12], "tint": "#a09c94"}],
//     "pondEdge": {"surface": "shore", "width": 4, "tint": "#b0a890"},
//     "scatter": [{"model": "prop/pine-snow", "count": 260, "clear": 14, "scale": [0.8, 1.5],
//                  "group": 6, "spread": 18, "shadows": true, "show": "far"}],
//     "lines": [{"model": "prop/snowpole", "offset": 6.5, "spacing": 24, "gap": 0,
//                "sides": "both" | "left" | "right" | "bends", "reach": 30}],
//     "skyline": {"model": "prop/peak-snow", "count": 24, "distance": 600, "scale": [0.8, 1.4]}}
//
// Areas, scatter and lines keep off the road (clear: metres from its middle
// line), off the ponds and away from the road's points (start, checkpoints,
// goal), so nothing stands where a vehicle drives or a checkpoint is met.
// Lines run beside the road at `offset` metres from its middle, one model
// every `spacing` metres, turned along it; "bends" puts them only on the
// outside of the road's bends, within `reach` metres of each bend. The
// "show" says how far off copies are still drawn: "near" (about 70 m: tufts),
// "middle" (about 140 m: small props) or "far" (all the way); "plain": true
// draws the model's plainer version even nearest (tufts too small to show
// their sides). The
// skyline rings the course at `distance` metres beyond its edges.
// Everything is seeded by the level's terrain seed: the same every run.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {
class ContentLibrary;
class Terrain;
}  // namespace engine

namespace game {

class CourseLandscape {
 public:
  static constexpr const char* kFile = "courses/landscapes.json";

  struct Pond {
    engine::Vec2 centre, size;
  };
  // Throws engine::ContentError naming `where` (the level) and the entry's key at fault.
  CourseLandscape(engine::ContentLibrary& content, const std::string& name, const std::string& where);

  // The ground's drawing (a MeshRenderer) and its surfaces (a GroundSurfaces),
  // for the object that carries the Terrain.
  engine::Value groundLook(engine::Vec2 size) const;
  // The name of the ground off the road (ground.surface), for the driving package's GroundSurface.
  std::string groundName() const;
  // With a `corridor` (metres), areas and scatter are strewn only that far
  // either side of the road, as densely as the entry's counts give on the
  // ground of a listed course (160 by 760 m): a long route on wide ground
  // keeps its look near the road and draws nothing no one drives by.
  engine::Value groundSurfaces(const engine::Terrain& ground, const std::vector<Pond>& ponds, int seed,
                               float corridor = 0) const;
  // The level's "Landscape" object: one child per kind of scenery, each an
  // InstanceScatter drawn by its MeshRenderer, and the skyline.
  engine::Value scenery(const engine::Terrain& ground, const std::vector<Pond>& ponds, int seed,
                        float corridor = 0) const;

 private:
  [[noreturn]] void fail(const std::string& key, const std::string& what) const;
  float number(const engine::Value& v, const std::string& key, float fallback) const;
  engine::Vec2 range(const engine::Value& v, const std::string& key, engine::Vec2 fallback) const;
  std::string text(const engine::Value& v, const std::string& key, const std::string& fallback) const;
  bool flag(const engine::Value& v, const std::string& key) const;
  int details(const engine::Value& v) const;  // "show": how far off copies are drawn

  const engine::Value* entry_ = nullptr;
  std::string name_, where_;
};

}  // namespace game
