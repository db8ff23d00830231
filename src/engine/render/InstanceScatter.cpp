/*
 * Sorts the copies of a model into square ground cells and works out each cell's bounds, on the
 * first call to cells(); bounds() goes through the same call. The result is kept and not rebuilt,
 * so model, positions, scales and cellSize must be set before either is called. Detail version and
 * brightness are worked out afresh on each call.
 */
#include "engine/render/InstanceScatter.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/assets/Model.h"

TREKMOOR_REGISTER(engine::InstanceScatter, "InstanceScatter", t) {
  using S = engine::InstanceScatter;
  t.field("model", &S::model);
  t.field("positions", &S::positions);
  t.field("turns", &S::turns);
  t.field("scales", &S::scales);
  t.field("cellSize", &S::cellSize);
  t.field("detailLevels", &S::detailLevels);
  t.field("plainFrom", &S::plainFrom);
  t.field("shade", &S::shade);
}

namespace engine {

Bounds InstanceScatter::copyBounds(size_t copy) const {
  Bounds b;
  // Without a model the box stays empty, though the copy is still listed in its cell.
  if (!model) return b;
  Bounds m = model->bounds();
  float s = scaleOf(copy);
  // Any turn about y stays inside the circle through the model's farthest corner.
  float reach = std::sqrt(std::max(m.min.x * m.min.x, m.max.x * m.max.x) + std::max(m.min.z * m.min.z, m.max.z * m.max.z)) * s;
  Vec3 p = positions[copy];
  b.encapsulate(Vec3{p.x - reach, p.y + m.min.y * s, p.z - reach});
  b.encapsulate(Vec3{p.x + reach, p.y + m.max.y * s, p.z + reach});
  return b;
}

const std::vector<InstanceScatter::Cell>& InstanceScatter::cells() const {
  if (built_) return cells_;
  built_ = true;
  float cell = cellSize > 0 ? cellSize : 48;
  std::map<std::pair<long, long>, Cell> byPlace;  // ordered, so pieces come in the same order every run
  for (size_t i = 0; i < positions.size(); ++i) {
    // Flooring first keeps cells aligned below zero too: with 48 m cells, x = -10 falls in cell -1
    // and x = 50 in cell 1.
    Cell& c = byPlace[{std::lround(std::floor(positions[i].x / cell)), std::lround(std::floor(positions[i].z / cell))}];
    c.copies.push_back(i);
    c.bounds.encapsulate(copyBounds(i));
  }
  for (auto& [place, c] : byPlace) cells_.push_back(std::move(c));
  return cells_;
}

Bounds InstanceScatter::bounds() const {
  Bounds b;
  for (const Cell& c : cells()) b.encapsulate(c.bounds);
  return b;
}

Model::Detail InstanceScatter::versionAt(int detail) const {
  return detail < plainFrom ? Model::Detail::Fine : detail == plainFrom ? Model::Detail::Plain : Model::Detail::Far;
}

float InstanceScatter::shadeOf(size_t copy) const {
  // A fixed scramble of the index: neighbours differ, runs repeat exactly.
  uint32_t h = static_cast<uint32_t>(copy) * 2654435761u;
  // Sixteen bits of the scramble become 0 to 1, then a factor from 1 - shade to 1 + shade: at
  // 0.12, copy 0 hashes to 0 and gets 0.88.
  return 1 + shade * (static_cast<float>((h >> 8) & 0xffff) / 65535.0f - 0.5f) * 2;
}

}  // namespace engine
