#pragma once
// A component that makes its own mesh (a terrain). A MeshRenderer of shape
// Mesh without a model draws the MeshSource on its object. The mesh comes in
// pieces, each culled on its own and each made at a level of detail that
// suits its distance (0 the finest; each level halves the samples a side).
// The renderer asks for the pieces again whenever the revision changes.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class MeshData;

class MeshSource {
 public:
  static constexpr int kDetailLevels = 3;

  virtual ~MeshSource() = default;
  virtual int meshPieces() const = 0;
  virtual Bounds pieceBounds(int piece) const = 0;  // in the object's own space
  virtual void buildPiece(int piece, int detail, MeshData& out) const = 0;
  virtual uint64_t meshRevision() const = 0;
  virtual Bounds meshBounds() const = 0;  // of every piece
};

}  // namespace engine
