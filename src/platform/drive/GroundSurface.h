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
//
// Each surface has a grip (the share of a tyre's road grip it leaves) and a
// rolling resistance (newtons per newton of load). Ground no GroundSurface
// covers (a ramp, a bridge, a proving ground) counts as road.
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
};

class GroundSurface : public engine::Component {
  TREKMOOR_REFLECT(GroundSurface)
 public:
  std::string surface = "grass";
  std::string roadSurface = "road";
  std::vector<std::vector<float>> shores;
  float shoreWidth = 4;

  // Every surface there is, road first.
  static const std::vector<Surface>& all();
  // The surface of that name, or null.
  static const Surface* named(const std::string& name);
  // The surface under a world point, resting on the ground of `scene`.
  static const Surface& under(const engine::Scene& scene, engine::Vec3 point);

  void onEnable() override;
  void onDisable() override;

 private:
  const Surface* at(engine::Vec3 point) const;  // null: the point is not on this ground
  const Surface* surface_ = nullptr;
  const Surface* road_ = nullptr;
};

}  // namespace platform
