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
  if (!model) return b;
  Bounds m = model->bounds();
  float s = copy < scales.size() ? scales[copy] : 1;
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
    Cell& c = byPlace[{std::lround(std::floor(positions[i].x / cell)), std::lround(std::floor(positions[i].z / cell))}];
    c.copies.push_back(i);
    c.bounds.encapsulate(copyBounds(i));
  }
  for (auto& [place, c] : byPlace) cells_.push_back(std::move(c));
  return cells_;
}

int InstanceScatter::meshPieces() const { return model ? static_cast<int>(cells().size()) : 0; }

Bounds InstanceScatter::pieceBounds(int piece) const { return cells()[static_cast<size_t>(piece)].bounds; }

Bounds InstanceScatter::meshBounds() const {
  Bounds b;
  for (const Cell& c : cells()) b.encapsulate(c.bounds);
  return b;
}

void InstanceScatter::buildPiece(int piece, int detail, MeshData& out) const {
  out.vertices.clear();
  out.indices.clear();
  if (!model || detail >= detailLevels) return;
  if (!meshesBuilt_) {
    meshesBuilt_ = true;
    fine_ = model->build(Model::Detail::Fine);
    plain_ = model->build(Model::Detail::Plain);
    far_ = model->build(Model::Detail::Far);
  }
  const MeshData& mesh = detail < plainFrom ? fine_ : detail == plainFrom ? plain_ : far_;
  for (size_t copy : cells()[static_cast<size_t>(piece)].copies) {
    float s = copy < scales.size() ? scales[copy] : 1;
    float turn = copy < turns.size() ? turns[copy] : 0;
    // A fixed scramble of the index: neighbours differ, runs repeat exactly.
    uint32_t h = static_cast<uint32_t>(copy) * 2654435761u;
    float shadeOf = 1 + shade * (static_cast<float>((h >> 8) & 0xffff) / 65535.0f - 0.5f) * 2;
    out.append(mesh, positions[copy], Quat::euler(0, turn, 0), Vec3{s, s, s}, Color{shadeOf, shadeOf, shadeOf, 1});
  }
}

}  // namespace engine
