/*
 * Answers which surface lies under a world point. Enabling a ground turns its surface names into
 * pointers into one constant table and its areas into patches, then enters it in a registry shared
 * by all scenes. under() asks the grounds of the given scene in registry order, and the first
 * whose at() gives a surface decides. Ponds are read afresh at each query, while names and patches
 * stay as they were when the object was enabled.
 */
#include "platform/drive/GroundSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transcript.h"
#include "engine/scene/Scene.h"
#include "engine/terrain/GroundSurfaces.h"
#include "engine/terrain/Terrain.h"

TREKMOOR_REGISTER(platform::GroundSurface, "GroundSurface", t) {
  using G = platform::GroundSurface;
  t.field("surface", &G::surface);
  t.field("roadSurface", &G::roadSurface);
  t.field("shores", &G::shores);
  t.field("shoreWidth", &G::shoreWidth);
  t.field("fords", &G::fords);
}

namespace platform {

namespace {

// Metres above the ground at which a wheel rests on something else (a ramp's deck, a bridge).
constexpr float kOnGround = 0.5f;

std::vector<GroundSurface*>& registry() {
  static std::vector<GroundSurface*> grounds;
  return grounds;
}

// Whether a point from the corner lies in one of these ponds, `margin` metres round each.
bool inPond(const std::vector<std::vector<float>>& ponds, float x, float z, float margin) {
  // Half the size plus the margin is the reach from the centre: a pond 10 wide with a margin of 4
  // covers x up to 9 metres either side. Entries without four numbers are skipped.
  for (const auto& pond : ponds)
    if (pond.size() == 4 && std::fabs(x - pond[0]) <= pond[2] / 2 + margin &&
        std::fabs(z - pond[1]) <= pond[3] / 2 + margin)
      return true;
  return false;
}

// Looked up once and dereferenced unchecked, so the table must keep an entry of this name; the
// same holds for ford().
const Surface& shore() {
  static const Surface& s = *GroundSurface::named("shore");
  return s;
}

const Surface& ford() {
  static const Surface& s = *GroundSurface::named("ford");
  return s;
}

}  // namespace

const std::vector<Surface>& GroundSurface::all() {
  // Built once and never resized, so pointers to its entries stay valid. Road must stay first,
  // because front() is the fallback elsewhere.
  static const std::vector<Surface> surfaces{
      {"road", 1.0f, 0.015f},  {"gravel", 0.8f, 0.03f}, {"grass", 0.72f, 0.05f},
      {"snow", 0.45f, 0.05f}, {"mud", 0.5f, 0.12f},     {"shore", 0.6f, 0.09f},
      {"mudpit", 0.4f, 0.15f, 0.0012f},  {"ford", 0.5f, 0.12f, 0.002f},
  };
  return surfaces;
}

const Surface* GroundSurface::named(const std::string& name) {
  for (const Surface& s : all())
    if (name == s.name) return &s;
  return nullptr;
}

void GroundSurface::onEnable() {
  auto pick = [this](const std::string& name, const char* field) {
    const Surface* s = named(name);
    if (!s) engine::Log::warning("GroundSurface on " + gameObject().path() + ": " + field + " \"" + name +
                                 "\" is no surface; it drives as road");
    return s ? s : &all().front();
  };
  surface_ = pick(surface, "surface");
  road_ = pick(roadSurface, "roadSurface");
  for (const auto* ponds : {&shores, &fords})
    for (const auto& pond : *ponds)
      if (pond.size() != 4)
        engine::Log::warning("GroundSurface on " + gameObject().path() + ": " + (ponds == &shores ? "a shore" : "a ford") +
                             " needs [x, z, width, depth]");
  readPatches();
  auto& r = registry();
  // Sorted by id, so where grounds overlap the winner does not depend on the order of enabling.
  r.insert(std::upper_bound(r.begin(), r.end(), this, [](auto* a, auto* b) { return a->id() < b->id(); }), this);
}

void GroundSurface::onDisable() {
  std::erase(registry(), this);
}

// Kept as the tyres read them: each name looked up once, not at every wheel's step.
void GroundSurface::readPatches() {
  patches_.clear();
  const auto* areas = getComponent<engine::GroundSurfaces>();
  if (!areas) return;
  // Stops at the shorter list, so an area without a surface name is left out.
  for (size_t i = 0; i < std::min(areas->areas.size(), areas->areaSurfaces.size()); ++i) {
    const engine::Vec3& a = areas->areas[i];
    const Surface* s = named(areas->areaSurfaces[i]);
    if (!s) {
      engine::Log::warning("GroundSurfaces on " + gameObject().path() + ": area " + std::to_string(i) + "'s \"" +
                           areas->areaSurfaces[i] + "\" is no surface; the tyres do not feel it");
      continue;
    }
    // The radius is stored squared, 3 becoming 9, so covers() needs no square root.
    patches_.push_back({a.x, a.y, a.z * a.z, s, areas->overRoad(i)});
  }
}

const Surface* GroundSurface::at(engine::Vec3 p) const {
  const auto* terrain = getComponent<engine::Terrain>();
  if (!terrain || !surface_) return nullptr;
  engine::Vec3 c = terrain->corner();
  float x = p.x - c.x, z = p.z - c.z;
  if (x < 0 || z < 0 || x > terrain->size.x || z > terrain->size.y) return nullptr;
  // Applies above and below: a point more than half a metre off the terrain's height is not on
  // this ground.
  if (std::fabs(p.y - terrain->heightAt(p.x, p.z)) > kOnGround) return nullptr;
  if (inPond(fords, x, z, 0)) return &ford();
  // The patches over the road are the last ones.
  size_t i = patches_.size();
  // Leaves i at the number of patches not over the road when none here covers the point: with five
  // patches, the last two over the road, the later loop tests 2, 1, 0.
  for (; i > 0 && patches_[i - 1].overRoad; --i)
    if (patches_[i - 1].covers(x, z)) return patches_[i - 1].surface;
  if (terrain->onRoad(p.x, p.z)) return road_;
  if (inPond(shores, x, z, shoreWidth)) return &shore();
  while (i-- > 0)
    if (patches_[i].covers(x, z)) return patches_[i].surface;
  return surface_;
}

const Surface& GroundSurface::under(const engine::Scene& scene, engine::Vec3 point) {
  for (const GroundSurface* g : registry()) {
    if (&g->scene() != &scene) continue;
    if (const Surface* s = g->at(point)) return *s;
  }
  return all().front();
}

}  // namespace platform
