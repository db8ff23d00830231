#include "game/level/CourseLandscape.h"

// What is where: a small seeded random source and the course's site (road,
// ponds, heights) that every placement asks; then the ground's look and
// surfaces, and the scenery: scatter, lines beside the road, the apron of
// ground to the horizon and the skyline.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/scene/ContentLibrary.h"
#include "engine/terrain/Terrain.h"
#include "game/level/SeededSequence.h"

namespace game {

namespace {

using engine::Value;
using engine::Vec2;
using Array = Value::Array;
using Object = Value::Object;

// Scatter and skyline draws, salted apart from the route's.
class Seeded : public SeededSequence {
 public:
  explicit Seeded(uint32_t seed) : SeededSequence(seed, 12345u) {}
};

constexpr float kListedGroundArea = 160 * 760;  // square metres of ground the entries' counts were written for

class Site {
 public:
  Site(const engine::Terrain& t, const std::vector<CourseLandscape::Pond>& ponds) : t_(t), ponds_(ponds) {}
  Vec2 size() const { return t_.size; }
  float height(Vec2 p) const { return t_.localHeightAt(p.x, p.y); }
  bool inside(Vec2 p, float margin) const {
    return p.x >= margin && p.y >= margin && p.x <= t_.size.x - margin && p.y <= t_.size.y - margin;
  }
  float roadWidth() const { return t_.roadWidth; }
  const std::vector<Vec2>& road() const { return t_.road; }
  // Metres from the road's middle line, and the heading (degrees about y) of its nearest segment.
  float roadDistance(Vec2 p, float* heading = nullptr) const {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < t_.road.size(); ++i) {
      Vec2 a = t_.road[i], b = t_.road[i + 1];
      float dx = b.x - a.x, dz = b.y - a.y, len2 = dx * dx + dz * dz;
      float f = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dz) / len2, 0.0f, 1.0f) : 0;
      float d = std::hypot(a.x + dx * f - p.x, a.y + dz * f - p.y);
      if (d < best) {
        best = d;
        if (heading) *heading = std::atan2(dx, dz) * engine::kRadToDeg;
      }
    }
    return best;
  }
  float pointDistance(Vec2 p) const {
    float best = 1e9f;
    for (Vec2 q : t_.road) best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
    return best;
  }
  bool inPond(Vec2 p, float margin) const {
    for (const auto& w : ponds_)
      if (std::fabs(p.x - w.centre.x) < w.size.x / 2 + margin && std::fabs(p.y - w.centre.y) < w.size.y / 2 + margin)
        return true;
    return false;
  }
  // Where to try a copy: anywhere on the ground, or with a corridor, within
  // that many metres of the road (its stretches weighed by their length).
  Vec2 pick(Seeded& random, float corridor) const {
    if (corridor <= 0 || t_.road.size() < 2) return {random.next() * t_.size.x, random.next() * t_.size.y};
    float at = random.next() * roadLength(), side = (random.next() * 2 - 1) * corridor;
    for (size_t i = 0; i + 1 < t_.road.size(); ++i) {
      Vec2 a = t_.road[i], b = t_.road[i + 1];
      float len = std::hypot(b.x - a.x, b.y - a.y);
      if (at > len && i + 2 < t_.road.size()) {
        at -= len;
        continue;
      }
      float f = len > 0 ? std::min(at / len, 1.0f) : 0;
      Vec2 right = len > 0 ? Vec2{(b.y - a.y) / len, -(b.x - a.x) / len} : Vec2{};
      return {a.x + (b.x - a.x) * f + right.x * side, a.y + (b.y - a.y) * f + right.y * side};
    }
    return t_.road.front();
  }
  // How many copies a corridor holds against the entry's counts, which are
  // for the ground of a listed course (its whole width near the road).
  float share(float corridor) const {
    if (corridor <= 0) return 1;
    return std::min(roadLength() * 2 * corridor, t_.size.x * t_.size.y) / kListedGroundArea;
  }
  float roadLength() const {
    float sum = 0;
    for (size_t i = 0; i + 1 < t_.road.size(); ++i)
      sum += std::hypot(t_.road[i + 1].x - t_.road[i].x, t_.road[i + 1].y - t_.road[i].y);
    return sum;
  }
  // Free for scenery: on the ground, `clear` metres from the road's middle,
  // off the ponds and clear of the start, the checkpoints and the goal.
  bool free(Vec2 p, float clear) const {
    return inside(p, 1) && roadDistance(p) >= clear && !inPond(p, 2) && pointDistance(p) >= clear + 6;
  }

 private:
  const engine::Terrain& t_;
  const std::vector<CourseLandscape::Pond>& ponds_;
};

Value vec3(float x, float y, float z) { return Array{x, y, z}; }

// One kind of scenery: an InstanceScatter and the MeshRenderer that draws it.
struct Copies {
  Array positions, turns, scales;
  void add(Vec2 p, float y, float turn, float scale) {
    positions.emplace_back(Array{p.x, y, p.y});
    turns.emplace_back(turn);
    scales.emplace_back(scale);
  }
  Value node(const std::string& name, const std::string& model, bool shadows, int details, float cell,
             int plainFrom = 1) const {
    Object scatter{{"type", "InstanceScatter"}, {"model", model},  {"positions", positions},   {"turns", turns},
                   {"scales", scales},          {"cellSize", cell}, {"detailLevels", details}, {"plainFrom", plainFrom}};
    Object look{{"type", "MeshRenderer"}, {"shape", "Mesh"}, {"castShadows", shadows}};
    return Object{{"name", name}, {"components", Array{scatter, look}}};
  }
};

// A name for a child from a model's: "prop/pine-snow" -> "pine-snow0".
std::string childName(const std::string& model, size_t index) {
  return model.substr(model.rfind('/') + 1) + std::to_string(index);
}

}  // namespace

CourseLandscape::CourseLandscape(engine::ContentLibrary& content, const std::string& name, const std::string& where)
    : name_(name), where_(where) {
  const Value& all = content.file(kFile);
  entry_ = all.isObject() ? all.find(name) : nullptr;
  if (!entry_ || !entry_->isObject()) fail("landscape", "no landscape \"" + name + "\" in " + kFile);
}

void CourseLandscape::fail(const std::string& key, const std::string& what) const {
  throw engine::ContentError{std::string("levelCourse ") + where_ + ": " + key + " (landscape \"" + name_ +
                             "\"): " + what};
}

float CourseLandscape::number(const Value& v, const std::string& key, float fallback) const {
  const Value* n = v.isObject() ? v.find(key) : nullptr;
  if (!n) return fallback;
  if (!n->isNumber() || !std::isfinite(n->asNumber())) fail(key, "expected a number");
  return static_cast<float>(n->asNumber());
}

Vec2 CourseLandscape::range(const Value& v, const std::string& key, Vec2 fallback) const {
  const Value* n = v.isObject() ? v.find(key) : nullptr;
  if (!n) return fallback;
  if (!n->isArray() || n->asArray().size() != 2 || !n->asArray()[0].isNumber() || !n->asArray()[1].isNumber())
    fail(key, "expected [low, high]");
  return {static_cast<float>(n->asArray()[0].asNumber()), static_cast<float>(n->asArray()[1].asNumber())};
}

bool CourseLandscape::flag(const Value& v, const std::string& key) const {
  const Value* n = v.isObject() ? v.find(key) : nullptr;
  if (n && !n->isBool()) fail(key, "expected true or false");
  return n && n->asBool();
}

int CourseLandscape::details(const Value& v) const {
  std::string show = text(v, "show", "far");
  if (show == "near") return 1;
  if (show == "middle") return 2;
  if (show == "far") return 3;
  fail("show", "expected \"near\", \"middle\" or \"far\"");
}

std::string CourseLandscape::text(const Value& v, const std::string& key, const std::string& fallback) const {
  const Value* n = v.isObject() ? v.find(key) : nullptr;
  if (!n) return fallback;
  if (!n->isString()) fail(key, "expected a text");
  return n->asString();
}

Value CourseLandscape::groundLook(Vec2 size) const {
  const Value* g = entry_->find("ground");
  if (!g || !g->isObject()) fail("ground", "expected {texture, road, color, tile, surface, roadSurface}");
  float tile = number(*g, "tile", 5);
  if (!(tile > 0)) fail("ground.tile", "must be above 0");
  return Object{{"type", "MeshRenderer"},
                {"shape", "Mesh"},
                {"texture", text(*g, "texture", "tex/grass")},
                {"textureScale", Array{size.x / tile, size.y / tile}},
                {"overlayTexture", text(*g, "road", "tex/road")},
                {"color", text(*g, "color", "#ffffff")},
                {"castShadows", false}};
}

std::string CourseLandscape::groundName() const {
  const Value* g = entry_->find("ground");
  return g ? text(*g, "surface", "grass") : "grass";
}

Value CourseLandscape::groundSurfaces(const engine::Terrain& ground, const std::vector<Pond>& ponds, int seed,
                                     float corridor) const {
  Site site(ground, ponds);
  const Value& g = *entry_->find("ground");
  Array areas, names, tints;
  Seeded random(static_cast<uint32_t>(seed) + 7);
  if (const Value* list = entry_->find("areas")) {
    if (!list->isArray()) fail("areas", "expected a list");
    for (const Value& a : list->asArray()) {
      std::string surface = text(a, "surface", "");
      if (surface.empty()) fail("areas.surface", "expected a surface name");
      std::string tint = text(a, "tint", "#ffffff");
      Vec2 radius = range(a, "radius", {5, 10});
      int count = static_cast<int>(number(a, "count", 6) * site.share(corridor));
      for (int i = 0, tries = 0; i < count && tries < count * 30; ++tries) {
        float r = random.between(radius);
        Vec2 p = site.pick(random, corridor);
        // Wholly off the road and its verges, and away from where checkpoints are met.
        if (!site.inside(p, r) || site.roadDistance(p) < site.roadWidth() / 2 + r + 3 || site.inPond(p, r) ||
            site.pointDistance(p) < r + 14)
          continue;
        areas.push_back(vec3(p.x, p.y, r));
        names.push_back(surface);
        tints.push_back(tint);
        ++i;
      }
    }
  }
  if (const Value* edge = entry_->find("pondEdge")) {
    float width = number(*edge, "width", 4);
    for (const Pond& w : ponds) {
      areas.push_back(vec3(w.centre.x, w.centre.y, std::max(w.size.x, w.size.y) / 2 + width));
      names.push_back(text(*edge, "surface", "shore"));
      tints.push_back(text(*edge, "tint", "#ffffff"));
    }
  }
  return Object{{"type", "GroundSurfaces"},          {"ground", text(g, "surface", "grass")},
                {"road", text(g, "roadSurface", "road")}, {"areas", areas},
                {"areaSurfaces", names},             {"areaTints", tints}};
}

Value CourseLandscape::scenery(const engine::Terrain& ground, const std::vector<Pond>& ponds, int seed,
                              float corridor) const {
  Site site(ground, ponds);
  Seeded random(static_cast<uint32_t>(seed));
  Array children;
  size_t n = 0;
  // Scatter: copies alone or in groups (woods, rock fields) around seeded centres.
  if (const Value* list = entry_->find("scatter")) {
    if (!list->isArray()) fail("scatter", "expected a list");
    for (const Value& s : list->asArray()) {
      std::string model = text(s, "model", "");
      if (model.empty()) fail("scatter.model", "expected a model name");
      int count = static_cast<int>(number(s, "count", 100) * site.share(corridor));
      int group = std::max(1, static_cast<int>(number(s, "group", 1)));
      float spread = number(s, "spread", 0), clear = number(s, "clear", 10);
      Vec2 scale = range(s, "scale", {0.8f, 1.2f});
      Copies c;
      Vec2 centre{};
      for (int i = 0, tries = 0; i < count && tries < count * 20; ++tries) {
        if (i % group == 0 || spread <= 0) centre = site.pick(random, corridor);
        float a = random.next() * 2 * engine::kPi, d = spread * std::sqrt(random.next());
        Vec2 p{centre.x + d * std::cos(a), centre.y + d * std::sin(a)};
        float turn = random.next() * 360, size = random.between(scale);
        if (!site.free(p, clear)) continue;
        c.add(p, site.height(p) - 0.08f * size, turn, size);
        ++i;
      }
      children.push_back(
          c.node(childName(model, n++), model, flag(s, "shadows"), details(s), 40, flag(s, "plain") ? 0 : 1));
    }
  }
  // Lines beside the road: fences, walls, poles, barriers, the boards of banked bends.
  if (const Value* list = entry_->find("lines")) {
    if (!list->isArray()) fail("lines", "expected a list");
    const auto& road = site.road();
    for (const Value& l : list->asArray()) {
      std::string model = text(l, "model", "");
      if (model.empty()) fail("lines.model", "expected a model name");
      float offset = number(l, "offset", 8), spacing = number(l, "spacing", 10), gap = number(l, "gap", 0);
      float reach = number(l, "reach", 30);
      std::string sides = text(l, "sides", "both");
      if (!(spacing > 0.5f)) fail("lines.spacing", "must be above 0.5");
      if (offset < site.roadWidth() / 2 + 1.5f) fail("lines.offset", "a line on the road");
      Copies c;
      float walked = 0;
      for (size_t i = 0; i + 1 < road.size(); ++i) {
        Vec2 a = road[i], b = road[i + 1];
        float len = std::hypot(b.x - a.x, b.y - a.y);
        if (len <= 0) continue;
        Vec2 dir{(b.x - a.x) / len, (b.y - a.y) / len}, left{-dir.y, dir.x};
        float heading = std::atan2(dir.x, dir.y) * engine::kRadToDeg;
        for (float s = std::fmod(spacing - std::fmod(walked, spacing), spacing); s < len; s += spacing) {
          Vec2 on{a.x + dir.x * s, a.y + dir.y * s};
          for (int side : {1, -1}) {
            if ((sides == "left" && side < 0) || (sides == "right" && side > 0)) continue;
            if (sides == "bends") {
              // Only on the outside of a bend near its point.
              bool near = false;
              for (size_t k = 1; k + 1 < road.size(); ++k) {
                Vec2 in{road[k].x - road[k - 1].x, road[k].y - road[k - 1].y};
                Vec2 out{road[k + 1].x - road[k].x, road[k + 1].y - road[k].y};
                float turnSign = in.x * out.y - in.y * out.x;  // > 0: the road bends left
                float bend = std::fabs(std::atan2(turnSign, in.x * out.x + in.y * out.y));
                if (bend > 0.08f && std::hypot(on.x - road[k].x, on.y - road[k].y) < reach &&
                    (turnSign > 0) != (side > 0))
                  near = true;
              }
              if (!near) continue;
            }
            Vec2 p{on.x + left.x * offset * static_cast<float>(side), on.y + left.y * offset * static_cast<float>(side)};
            // Where the road bends back towards the line, or at a pond or a road point, leave it out.
            if (random.next() < gap || !site.inside(p, 1) || site.roadDistance(p) < offset - 0.5f ||
                site.inPond(p, 1) || site.pointDistance(p) < 13)
              continue;
            c.add(p, site.height(p) - 0.1f, side > 0 ? heading : heading + 180, 1);
          }
        }
        walked += len;
      }
      children.push_back(c.node(childName(model, n++), model, flag(l, "shadows"), details(l), 40));
    }
  }
  // Ground to the horizon around the course, a little below its lowest point,
  // in four strips so none lies under the course and draws where it is hidden.
  float low = ground.minHeight() - 0.8f;
  Vec2 size = site.size();
  if (const Value* g = entry_->find("ground")) {
    constexpr float kApron = 2400;
    struct Strip {
      float x, z, w, d;
    };
    const Strip strips[] = {{-kApron / 2, size.y / 2, kApron, size.y + 2 * kApron},
                            {size.x + kApron / 2, size.y / 2, kApron, size.y + 2 * kApron},
                            {size.x / 2, -kApron / 2, size.x, kApron},
                            {size.x / 2, size.y + kApron / 2, size.x, kApron}};
    std::string texture = text(*g, "texture", "tex/grass"), color = text(*entry_, "apronColor", text(*g, "color", "#ffffff"));
    float tile = number(*g, "tile", 5) * 8;
    for (size_t i = 0; i < 4; ++i) {
      const Strip& s = strips[i];
      children.push_back(Object{{"name", "Apron" + std::to_string(i)},
                                {"position", vec3(s.x, low, s.z)},
                                {"components", Array{Object{{"type", "MeshRenderer"},
                                                            {"shape", "Plane"},
                                                            {"size", vec3(s.w, 1, s.d)},
                                                            {"texture", texture},
                                                            {"textureScale", Array{s.w / tile, s.d / tile}},
                                                            {"color", color},
                                                            {"unlit", true},
                                                            {"castShadows", false}}}}});
    }
  }
  // The skyline: hills or mountains on a ring beyond the course's edges.
  if (const Value* sky = entry_->find("skyline")) {
    constexpr float kSkylineCell = 200;  // metres: about a hill a cell
    std::string model = text(*sky, "model", "");
    if (model.empty()) fail("skyline.model", "expected a model name");
    int count = static_cast<int>(number(*sky, "count", 24));
    float distance = number(*sky, "distance", 600);
    Vec2 scale = range(*sky, "scale", {0.8f, 1.4f});
    Copies c;
    for (int i = 0; i < count; ++i) {
      float a = (static_cast<float>(i) + random.next() * 0.6f) * 2 * engine::kPi / static_cast<float>(count);
      float out = 1 + random.next() * 0.35f;
      // Out from the middle to the ground's edge, then `distance` on: a long
      // course keeps its hills as far off its ends and corners as its sides.
      Vec2 dir{std::cos(a), std::sin(a)};
      float edge = std::min(dir.x != 0 ? size.x / 2 / std::fabs(dir.x) : 1e9f,
                            dir.y != 0 ? size.y / 2 / std::fabs(dir.y) : 1e9f);
      float reach = edge + distance * out;
      Vec2 p{size.x / 2 + dir.x * reach, size.y / 2 + dir.y * reach};
      // Near a corner the edge is closer across than along the ray: pushed on out.
      Vec2 q{std::clamp(p.x, 0.0f, size.x), std::clamp(p.y, 0.0f, size.y)};
      float off = std::hypot(p.x - q.x, p.y - q.y);
      if (off > 0 && off < distance * out)
        p = {q.x + (p.x - q.x) * distance * out / off, q.y + (p.y - q.y) * distance * out / off};
      c.add(p, low - 2, random.next() * 360, random.between(scale));
    }
    // In cells of their own, so the hills behind the view are left out and
    // those ahead draw after the ground, only where it leaves sky; their
    // outline stays the finest at any distance.
    children.push_back(c.node("Skyline", model, false, 3, kSkylineCell, 3));
  }
  return Object{{"name", "Landscape"}, {"children", std::move(children)}};
}

}  // namespace game
