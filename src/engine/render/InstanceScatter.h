#pragma once
// Many copies of one model drawn as a few meshes: grass tufts, trees, rocks,
// walls, the hills of a skyline. The copies are grouped in square cells of
// cellSize metres; each cell is one piece of the MeshSource, so the renderer
// culls it on its own, draws it in one batch and takes the model's plainer
// version when the cell is far. A MeshRenderer of shape Mesh without a model
// on the same object draws it. Content sets:
//
//   model      the model copied
//   positions  [[x, y, z], ...]  where each copy stands, in the object's space
//   turns      [degrees, ...]    about y, one per copy (missing ones: 0)
//   scales     [factor, ...]     uniform, one per copy (missing ones: 1)
//   cellSize   metres a side of a cell
//   detailLevels  how many of the renderer's detail levels draw the copies,
//              nearest first: 1 only the finest (tufts, within about 70 m),
//              2 the next too (small props, about 140 m), 3 all of them
//   plainFrom  the first detail level that takes the model's plainer version,
//              the levels after it its far one (0: plain even nearest, for
//              tufts; 1: all but the nearest; 3: none, for a skyline's outline)
//   shade      spread of each copy's brightness (0: all alike), seeded by its index
//
// Nothing here collides: scenery of this kind is for the eye.
#include <vector>

#include "engine/scene/Reflection.h"
#include "engine/assets/MeshData.h"
#include "engine/assets/MeshSource.h"

namespace engine {

class Model;

class InstanceScatter : public Component, public MeshSource {
  TREKMOOR_REFLECT(InstanceScatter)
 public:
  Model* model = nullptr;
  std::vector<Vec3> positions;
  std::vector<float> turns;
  std::vector<float> scales;
  float cellSize = 48;
  int32_t detailLevels = kDetailLevels;
  int32_t plainFrom = 1;
  float shade = 0.12f;

  int meshPieces() const override;
  Bounds pieceBounds(int piece) const override;
  void buildPiece(int piece, int detail, MeshData& out) const override;
  uint64_t meshRevision() const override { return 1; }
  Bounds meshBounds() const override;

 private:
  struct Cell {
    std::vector<size_t> copies;
    Bounds bounds;
  };
  const std::vector<Cell>& cells() const;
  Bounds copyBounds(size_t copy) const;

  mutable std::vector<Cell> cells_;
  mutable bool built_ = false;
  mutable MeshData fine_, plain_, far_;
  mutable bool meshesBuilt_ = false;
};

}  // namespace engine
