/*
 * Walks the mesh's triangles twice, unmasked ones first and masked ones second, which keeps mesh
 * order within each part. Indices beyond the last whole triangle are dropped.
 */
#include "engine/render/OverlaySplit.h"

namespace engine {

OverlaySplit OverlaySplit::of(const MeshData& mesh) {
  auto masked = [&](size_t t) {
    for (size_t k = 0; k < 3; ++k)
      if (mesh.vertices[mesh.indices[t * 3 + k]].mask > 0) return true;
    return false;
  };
  OverlaySplit out;
  size_t triangles = mesh.indices.size() / 3;
  out.indices.reserve(triangles * 3);
  for (bool second : {false, true}) {
    for (size_t t = 0; t < triangles; ++t)
      if (masked(t) == second) out.indices.insert(out.indices.end(), &mesh.indices[t * 3], &mesh.indices[t * 3 + 3]);
    // Taken between the passes, and in indices: two plain triangles give 6.
    if (!second) out.plainCount = out.indices.size();
  }
  return out;
}

}  // namespace engine
