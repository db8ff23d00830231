#pragma once
// What the ground of a Terrain is made of, area by area: the names a driving
// model looks up to pick its grip (and a renderer its tint). On the object of
// the Terrain it describes. Content sets:
//
//   ground        the open ground's surface ("grass", "snow", "gravel", ...)
//   road          the road strip's surface (the Terrain's road, its roadWidth)
//   areas         [[x, z, radius], ...] circles in metres from the terrain's corner
//   areaSurfaces  the surface of each area, in the same order ("mud", "shore", ...)
//   areaTints     the colour each area gives the ground's texture (missing: none)
//   roadAreas     how many of the last areas lie over the road strip (a
//                 course's own mud pits across its route); 0 unless set
//
// Where areas overlap, the later one counts; the road strip lies over every
// area but those last `roadAreas`.
#include <string>
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {

class GroundSurfaces : public Component {
  TREKMOOR_REFLECT(GroundSurfaces)
 public:
  std::string ground = "grass";
  std::string road = "road";
  std::vector<Vec3> areas;
  std::vector<std::string> areaSurfaces;
  std::vector<Color> areaTints;
  int32_t roadAreas = 0;

  // The surface under a world point.
  const std::string& surfaceAt(float worldX, float worldZ) const;
  // The same from the terrain's corner, without the road strip (for tools).
  const std::string& areaSurfaceAt(float x, float z) const;
  // Whether area i lies over the road strip.
  bool overRoad(size_t i) const;
  // The tint of the ground at a point from the corner: white outside every
  // area, blending in over each area's outer third.
  Color tintAt(float x, float z) const;
};

}  // namespace engine
