#pragma once
// Many copies of one model drawn in a few batches: grass tufts, trees,
// rocks, walls, the hills of a skyline. The copies are grouped in square
// cells of cellSize metres; the renderer culls each cell on its own, picks
// the model's version for the cell's distance and draws every copy of a
// version as one instanced batch. A MeshRenderer of shape Mesh without a
// model on the same object draws them. Content sets:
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

#include "engine/assets/MeshSource.h"
#include "engine/assets/Model.h"
#include "engine/scene/Reflection.h"

namespace engine {

class InstanceScatter : public Component {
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

  // The renderer's detail levels (nearest first), as for meshes made by components.
  static constexpr int kDetailLevels = MeshSource::kDetailLevels;

  struct Cell {
    std::vector<size_t> copies;
    Bounds bounds;  // in the object's space, every copy however turned
  };
  const std::vector<Cell>& cells() const;  // in a fixed order
  Bounds bounds() const;                   // of every cell

  // Whether copies are drawn at a detail level, and which version of the model then.
  bool drawnAt(int detail) const { return detail < detailLevels; }
  Model::Detail versionAt(int detail) const;
  // A copy's place, turn about y and size in the object's space, and its brightness.
  Vec3 positionOf(size_t copy) const { return positions[copy]; }
  float turnOf(size_t copy) const { return copy < turns.size() ? turns[copy] : 0; }
  float scaleOf(size_t copy) const { return copy < scales.size() ? scales[copy] : 1; }
  float shadeOf(size_t copy) const;

 private:
  Bounds copyBounds(size_t copy) const;

  mutable std::vector<Cell> cells_;
  mutable bool built_ = false;
};

}  // namespace engine
