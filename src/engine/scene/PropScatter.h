#pragma once
// The scene generator "scatter": many prefab instances strewn over an area
// (forests, rocks, bushes), the same for the same seed:
//
//   {"generate": "scatter", "name": "Forest", "seed": 3, "count": 400,
//    "area": [x0, z0, x1, z1], "prefabs": ["props/pine", "props/tree"],
//    "scale": [0.8, 1.4], "spacing": 4, "height": 0,
//    "keepClear": [[x, z], ...], "clearWidth": 12}
//
// Each instance takes a prefab, a place in the area at least `spacing`
// metres from the others, a turn about y and a uniform scale in the range;
// none lands within clearWidth / 2 of the keepClear polyline (a road).
// Instances stand at y = height. The result is one object "name" holding
// them all.
#include "engine/core/Value.h"

namespace engine {

class ContentLibrary;

struct PropScatter {
  static Value generate(const Value& node, ContentLibrary& content);  // throws ContentError
};

}  // namespace engine
