#pragma once
// The order a mesh's triangles are drawn in when its material has an overlay:
// first those the overlay's mask leaves out (every corner's mask 0), so they
// can be drawn without the overlay's lookup, then the rest, each part in the
// mesh's own order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/assets/MeshData.h"

namespace engine {

struct OverlaySplit {
  std::vector<uint32_t> indices;
  size_t plainCount = 0;  // the first indices: the triangles without the overlay

  static OverlaySplit of(const MeshData& mesh);
};

}  // namespace engine
