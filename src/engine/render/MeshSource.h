#pragma once
// A component that makes its own mesh (a terrain). A MeshRenderer of shape
// Mesh without a model draws the MeshSource on its object; the renderer asks
// for the mesh again whenever the revision changes.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class MeshData;

class MeshSource {
 public:
  virtual ~MeshSource() = default;
  virtual void buildMesh(MeshData& out) const = 0;
  virtual uint64_t meshRevision() const = 0;
  virtual Bounds meshBounds() const = 0;  // in the object's own space
};

}  // namespace engine
