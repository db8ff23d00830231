#pragma once
// A grid of ground heights, as the physics reads a terrain: samples row by
// row at a fixed spacing, within a height range.
#include <vector>

namespace engine {

class HeightField {
 public:
  virtual ~HeightField() = default;
  virtual int samplesX() const = 0;
  virtual int samplesZ() const = 0;
  virtual float spacingX() const = 0;
  virtual float spacingZ() const = 0;
  virtual const std::vector<float>& heights() const = 0;  // row by row: index j * samplesX() + i
  virtual float minHeight() const = 0;
  virtual float maxHeight() const = 0;
};

}  // namespace engine
