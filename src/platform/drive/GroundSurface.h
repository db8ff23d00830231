#pragma once
// What a course's ground is made of, for the tyres of the driving package.
// On the object of a Terrain:
//
//   surface       the ground off the road ("grass" unless set)
//   roadSurface   the Terrain's road strip ("road" unless set)
// (read each time the object is enabled)
//   shores        [[x, z, width, depth], ...]: ponds, metres from the corner
//                 as a course places its water, centred on x, z; the
//                 `shoreWidth` metres around each are the water's edge
//   fords         [[x, z, width, depth], ...]: shallow water placed alike,
//                 over the road too: the "ford" surface
// and the patches of a GroundSurfaces on the same object (mud pits, gravel,
// shores), read when this is enabled. Under a point, the first that covers
// it counts: a ford, a patch lying over the road, the road, a shore, the
// other patches (the later first), the ground.
//
// Each surface has a grip (the share of a tyre's road grip it leaves) and a
// rolling resistance (newtons per newton of load); water ("ford") and deep
// mud ("mudpit", a level's own pit across its route) push back more the
// faster they are driven through, whatever the tyres: they slow every
// vehicle clearly, far more than a "mud" road, yet each pulls away in them.
// Ground no GroundSurface covers (a ramp, a bridge, a proving ground) counts
// as road.
#include <string>
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {
class Scene;
}

namespace platform {

struct Surface {
  const char* name;
  float grip;
  float rolling;
  float wading = 0;  // more rolling resistance per (m/s)^2 of speed: water or deep mud pushing back
};

class GroundSurface : public engine::Component {
  TREKMOOR_REFLECT(GroundSurface)
 public:
  std::string surface = "grass";
  std::string roadSurface = "road";
  std::vector<std::vector<float>> shores;
  float shoreWidth = 4;
  std::vector<std::vector<float>> fords;

  // Every surface there is, road first.
  static const std::vector<Surface>& all();
  // The surface of that name, or null.
  static const Surface* named(const std::string& name);
  // The surface under a world point, resting on the ground of `scene`.
  static const Surface& under(const engine::Scene& scene, engine::Vec3 point);

  void onEnable() override;
  void onDisable() override;

 private:
  // A GroundSurfaces area as the tyres feel it: a circle from the corner.
  struct Patch {
    float x, z, radiusSquared;
    const Surface* surface;
    bool overRoad;
    bool covers(float px, float pz) const { return (px - x) * (px - x) + (pz - z) * (pz - z) <= radiusSquared; }
  };
  const Surface* at(engine::Vec3 point) const;  // null: the point is not on this ground
  void readPatches();
  const Surface* surface_ = nullptr;
  const Surface* road_ = nullptr;
  std::vector<Patch> patches_;
};

}  // namespace platform
