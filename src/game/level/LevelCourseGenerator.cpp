#include "game/level/LevelCourseGenerator.h"

// What is where: reading the description (Reader), the ground it measures
// heights on, then one builder per kind of course object, and expand() at
// the end, which puts the level object together.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/terrain/Terrain.h"
#include "game/course/CourseEdges.h"
#include "game/level/CourseLandscape.h"
#include "game/level/RoutePlan.h"
#include "platform/drive/GroundSurface.h"

namespace game {

namespace {

using engine::Value;
using Array = Value::Array;
using Object = Value::Object;

const std::vector<std::string> kKeys = {"generate", "path",  "terrain", "road",     "goal",   "bags",     "gates",
                                        "ramps",    "water", "scenery", "follower", "slider", "cutscene", "mud",
                                        "surface",  "roadSurface", "landscape", "route",
                                        "mudPits",  "fords"};
const std::vector<std::string> kTerrainKeys = {"size",           "cellSize",     "baseHeight",   "waves",
                                               "noiseAmplitude", "noiseScale",   "noiseOctaves", "seed",
                                               "roadWidth",      "roadShoulder", "roadSmoothing", "rimWidth",
                                               "rimHeight"};


// ---- Reading the description ----

class Reader {
 public:
  Reader(const Value& node) : node_(node) {
    const Value* path = node.find("path");
    where_ = path && path->isString() ? path->asString() : "?";
    if (!path || !path->isString() || path->asString().empty()) fail("path", "expected the level's object path");
    for (const auto& [key, value] : node.asObject()) {
      bool known = false;
      for (const std::string& k : kKeys) known = known || k == key;
      if (!known) fail(key, "unknown key");
    }
  }
  [[noreturn]] void fail(const std::string& key, const std::string& what) const {
    throw engine::ContentError{std::string(LevelCourseGenerator::kName) + " " + where_ + ": " + key + ": " + what};
  }
  const std::string& path() const { return where_; }
  const Value* find(const std::string& key) const { return node_.find(key); }
  float number(const Value& v, const std::string& key) const {
    if (!v.isNumber() || !std::isfinite(v.asNumber())) fail(key, "expected a number, found " + v.toJson());
    return static_cast<float>(v.asNumber());
  }
  std::vector<float> numbers(const Value& v, size_t n, const std::string& key) const {
    if (!v.isArray() || v.asArray().size() != n) fail(key, "expected " + std::to_string(n) + " numbers");
    std::vector<float> out;
    for (const Value& e : v.asArray()) out.push_back(number(e, key));
    return out;
  }
  const Array& list(const std::string& key) const {
    static const Array none;
    const Value* v = find(key);
    if (!v) return none;
    if (!v->isArray()) fail(key, "expected a list");
    return v->asArray();
  }
  bool flag(const std::string& key) const {
    const Value* v = find(key);
    if (v && !v->isBool()) fail(key, "expected true or false");
    return v && v->asBool();
  }
  std::string text(const std::string& key, const std::string& fallback) const {
    const Value* v = find(key);
    if (!v) return fallback;
    if (!v->isString()) fail(key, "expected a text");
    return v->asString();
  }

 private:
  const Value& node_;
  std::string where_;
};

// ---- The ground ----

struct Road {
  std::vector<engine::Vec2> points;
  std::shared_ptr<const RoutePlan> plan;  // set when the route is planned, not listed
  // A place along the road: segment index + fraction.
  engine::Vec2 at(float along) const {
    auto i = static_cast<size_t>(std::floor(along));
    float f = along - static_cast<float>(i);
    const engine::Vec2& a = points[i];
    const engine::Vec2& b = points[i + 1];
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
  }
  // Degrees about y of the road's heading along segment i.
  float heading(size_t i) const {
    const engine::Vec2& a = points[i];
    const engine::Vec2& b = points[i + 1];
    return std::atan2(b.x - a.x, b.y - a.y) * engine::kRadToDeg;
  }
  // `side` metres to the right of the place `along` (below 0: that many
  // metres behind the start).
  engine::Vec2 beside(float along, float side) const {
    size_t i = along < 0 ? 0 : std::min(static_cast<size_t>(along), points.size() - 2);
    const engine::Vec2& a = points[i];
    const engine::Vec2& b = points[i + 1];
    float len = std::hypot(b.x - a.x, b.y - a.y);
    float f = along < 0 ? (len > 0 ? along / len : 0) : along - static_cast<float>(i);
    float rx = len > 0 ? (b.y - a.y) / len : 0, rz = len > 0 ? -(b.x - a.x) / len : 0;
    return {a.x + (b.x - a.x) * f + rx * side, a.y + (b.y - a.y) * f + rz * side};
  }
};

// The entries of `key` ([x, z, ...] each, `n` numbers) with x, z from the
// ground's corner. A listed road places them so; a planned route as
// [along, side, ...]: `side` metres right of the place `along` on the route
// (a negative `along`: that many metres behind the start).
std::vector<std::vector<float>> placesOf(const Reader& r, const Road& road, const char* key, size_t n) {
  std::vector<std::vector<float>> out;
  for (const Value& v : r.list(key)) {
    auto w = r.numbers(v, n, key);
    if (road.plan) {
      if (w[0] >= static_cast<float>(road.points.size() - 1)) r.fail(key, "a place off the route");
      engine::Vec2 p = road.beside(w[0], w[1]);
      w[0] = p.x, w[1] = p.y;
    }
    out.push_back(w);
  }
  return out;
}

// The deep ponds: [x, z, width, depth].
std::vector<std::vector<float>> pondsOf(const Reader& r, const Road& road) {
  return placesOf(r, road, "water", 4);
}

// The fords ([x, z, width, depth]): the description's, then a planned route's own.
std::vector<std::vector<float>> fordsOf(const Reader& r, const Road& road) {
  auto out = placesOf(r, road, "fords", 4);
  for (const auto& w : out)
    if (!(w[2] > 0 && w[3] > 0)) r.fail("fords", "a ford's width and depth must be above 0");
  if (road.plan)
    for (const RoutePlan::Ford& f : road.plan->fords()) out.push_back({f.at.x, f.at.y, f.size, f.size});
  return out;
}

// The mud pits ([x, z, radius]) on ground of `size`: the description's, then a planned route's own.
std::vector<std::vector<float>> mudPitsOf(const Reader& r, const Road& road, engine::Vec2 size) {
  auto out = placesOf(r, road, "mudPits", 3);
  for (const auto& m : out) {
    if (!(m[2] > 0)) r.fail("mudPits", "a pit's radius must be above 0");
    if (m[0] < 0 || m[1] < 0 || m[0] > size.x || m[1] > size.y) r.fail("mudPits", "a pit off the ground");
  }
  if (road.plan)
    for (const RoutePlan::Pit& pit : road.plan->mudPits()) out.push_back({pit.at.x, pit.at.y, pit.radius});
  return out;
}

constexpr float kPointClear = 10;  // metres more that props keep from the road's points than from the road
constexpr float kScenicCorridor = 55;  // metres either side of a planned route's road with scenery

Value vec3(float x, float y, float z) {
  return Array{x, y, z};
}

class Ground {
 public:
  // Unmeasured, every height reads 0 and no height grid is made: enough to
  // check a description.
  Ground(const Reader& r, const Road& road, bool measured) : measured_(measured) {
    const Value* t = r.find("terrain");
    if (!t || !t->isObject()) r.fail("terrain", "expected an object of terrain fields");
    for (const auto& [key, value] : t->asObject()) {
      bool known = false;
      for (const std::string& k : kTerrainKeys) known = known || k == key;
      if (!known) r.fail("terrain." + key, "unknown terrain field");
    }
    fields_ = *t;
    auto get = [&](const char* key, float& out) {
      if (const Value* v = t->find(key)) out = r.number(*v, std::string("terrain.") + key);
    };
    const Value* size = t->find("size");
    if (road.plan) {
      if (size) r.fail("terrain.size", "a planned route sizes its own ground");
      terrain_.size = road.plan->groundSize();
      fields_.set("size", Array{terrain_.size.x, terrain_.size.y});
    } else {
      if (!size) r.fail("terrain.size", "expected [x, z] metres");
      auto s = r.numbers(*size, 2, "terrain.size");
      terrain_.size = {s[0], s[1]};
    }
    get("cellSize", terrain_.cellSize);
    get("baseHeight", terrain_.baseHeight);
    get("noiseAmplitude", terrain_.noiseAmplitude);
    get("noiseScale", terrain_.noiseScale);
    get("roadWidth", terrain_.roadWidth);
    get("roadShoulder", terrain_.roadShoulder);
    get("roadSmoothing", terrain_.roadSmoothing);
    terrain_.rimWidth = CourseEdges::kRimWidth, terrain_.rimHeight = CourseEdges::kRimHeight;
    get("rimWidth", terrain_.rimWidth);
    get("rimHeight", terrain_.rimHeight);
    fields_.set("rimWidth", terrain_.rimWidth);
    fields_.set("rimHeight", terrain_.rimHeight);
    float octaves = static_cast<float>(terrain_.noiseOctaves), seed = static_cast<float>(terrain_.seed);
    get("noiseOctaves", octaves);
    get("seed", seed);
    terrain_.noiseOctaves = static_cast<int32_t>(octaves);
    terrain_.seed = static_cast<int32_t>(seed);
    if (const Value* waves = t->find("waves")) {
      if (!waves->isArray()) r.fail("terrain.waves", "expected [[amplitude, kx, kz], ...]");
      for (const Value& w : waves->asArray()) {
        auto n = r.numbers(w, 3, "terrain.waves");
        terrain_.waves.push_back({n[0], n[1], n[2]});
      }
    }
    if (road.plan) {
      Array waves;
      for (const engine::Vec3& w : road.plan->waves()) terrain_.waves.push_back(w);
      for (const engine::Vec3& w : terrain_.waves) waves.push_back(Array{w.x, w.y, w.z});
      fields_.set("waves", waves);
    }
    std::string grid = engine::Terrain::gridFault(terrain_.size, terrain_.cellSize);
    if (!grid.empty()) r.fail("terrain", grid);
    terrain_.road = road.points;
    for (const engine::Vec2& p : road.points)
      if (!inside(p)) r.fail("road", "a point lies off the ground");
  }
  float height(engine::Vec2 p) const { return measured_ ? terrain_.localHeightAt(p.x, p.y) : 0; }
  bool measured() const { return measured_; }
  bool inside(engine::Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x <= terrain_.size.x && p.y <= terrain_.size.y; }
  float roadWidth() const { return terrain_.roadWidth; }
  engine::Vec2 size() const { return terrain_.size; }
  const engine::Terrain& terrain() const { return terrain_; }
  float distanceToRoad(engine::Vec2 p) const {
    float best = 1e9f;
    const auto& pts = terrain_.road;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      engine::Vec2 a = pts[i], b = pts[i + 1];
      float dx = b.x - a.x, dz = b.y - a.y;
      float len2 = dx * dx + dz * dz;
      float f = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dz) / len2, 0.0f, 1.0f) : 0;
      float ex = a.x + dx * f - p.x, ez = a.y + dz * f - p.y;
      best = std::min(best, std::sqrt(ex * ex + ez * ez));
    }
    return best;
  }
  // The nearest of the road's points: the start, checkpoints and goal.
  float distanceToPoints(engine::Vec2 p) const {
    float best = 1e9f;
    for (const engine::Vec2& q : terrain_.road) best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
    return best;
  }
  static constexpr float kTileMetres = 5;
  // What the tyres feel: the ground and the road of the level ("mud" roads
  // where the level throws up mud), and the shores of its ponds. A landscape
  // names the ground where the level does not.
  static Value surfaces(const Reader& r, const Road& road, const std::string& ground) {
    auto named = [&](const char* key, const std::string& otherwise) {
      std::string name = r.text(key, otherwise);
      if (!platform::GroundSurface::named(name)) r.fail(key, "no surface \"" + name + "\"");
      return name;
    };
    Array shores, fords;
    for (const auto& w : pondsOf(r, road)) shores.push_back(Array{w[0], w[1], w[2], w[3]});
    for (const auto& w : fordsOf(r, road)) fords.push_back(Array{w[0], w[1], w[2], w[3]});
    return Object{{"type", "GroundSurface"},
                  {"surface", named("surface", ground)},
                  {"roadSurface", named("roadSurface", r.flag("mud") ? "mud" : "road")},
                  {"shores", shores},
                  {"fords", fords}};
  }
  static constexpr const char* kMudTint = "#54402c";
  // The landscape's patches (a GroundSurfaces, or null) with the level's
  // mud pits laid last, over the road: they lie across the route.
  Value withMudPits(const Reader& r, const Road& road, Value areas, const std::string& ground) const {
    auto pits = mudPitsOf(r, road, terrain_.size);
    if (pits.empty()) return areas;
    if (areas.isNull())
      areas = Object{{"type", "GroundSurfaces"},
                     {"ground", r.text("surface", ground)},
                     {"road", r.text("roadSurface", r.flag("mud") ? "mud" : "road")}};
    for (const char* key : {"areas", "areaSurfaces", "areaTints"})
      if (!areas.find(key)) areas.set(key, Array{});
    for (const auto& pit : pits) {
      areas.find("areas")->asArray().push_back(vec3(pit[0], pit[1], pit[2]));
      areas.find("areaSurfaces")->asArray().push_back("mudpit");
      areas.find("areaTints")->asArray().push_back(kMudTint);
    }
    areas.set("roadAreas", static_cast<double>(pits.size()));
    return areas;
  }
  // `look` draws it instead of the plain grass, `areas` names its patches of
  // other ground (both from a landscape).
  Value node(const Reader& r, const Road& road, Value look = {}, Value areas = {},
             const std::string& ground = "grass") const {
    Value terrain = fields_;
    terrain.set("type", "Terrain");
    Array line;
    for (const engine::Vec2& p : terrain_.road) line.push_back(Array{p.x, p.y});
    terrain.set("road", line);
    // Drawn as grass with the road on its strip, a repeat of each about every kTileMetres.
    if (look.isNull())
      look = Object{{"type", "MeshRenderer"},
                    {"shape", "Mesh"},
                    {"texture", "tex/grass"},
                    {"textureScale", Array{terrain_.size.x / kTileMetres, terrain_.size.y / kTileMetres}},
                    {"overlayTexture", "tex/road"},
                    {"color", "#c4d0b4"},
                    {"castShadows", false}};
    Array components{terrain, Object{{"type", "TerrainCollider"}}, look, surfaces(r, road, ground)};
    areas = withMudPits(r, road, std::move(areas), ground);
    if (!areas.isNull()) components.push_back(areas);
    return Object{{"name", "Ground"},
                  {"components", components},
                  {"children", Array{walls()}}};
  }

 private:
  // Unmeasured ground is flat at 0: its height grid is never made.
  Value walls() const {
    float low = measured_ ? terrain_.minHeight() : 0, high = measured_ ? terrain_.maxHeight() : 0;
    return CourseEdges::walls({}, terrain_.size, low, high);
  }

  Value fields_;
  engine::Terrain terrain_;
  bool measured_;
};

// ---- Course objects ----
// Each is an instance of its course prefab (content/prefabs/course), set to
// the level's road width where the prefab's own size would not do.

Value trigger(const char* type, Value size, float centerY) {
  Object c{{"type", type}, {"isTrigger", true}};
  c.emplace_back(type == std::string("SphereCollider") ? "radius" : "size", std::move(size));
  c.emplace_back("center", vec3(0, centerY, 0));
  return c;
}

Value placed(const std::string& name, const char* tag, engine::Vec2 p, float y, float yaw, Array components,
             Array children, bool active = true) {
  Object o{{"name", name}};
  if (tag) o.emplace_back("tag", tag);
  if (!active) o.emplace_back("active", false);
  o.emplace_back("position", vec3(p.x, y, p.y));
  o.emplace_back("rotation", vec3(0, yaw, 0));
  o.emplace_back("components", std::move(components));
  o.emplace_back("children", std::move(children));
  return o;
}

// An instance of `prefab` standing at p on the ground, turned by yaw.
Value instance(const char* prefab, const std::string& name, engine::Vec2 p, float y, float yaw, Object set = {},
               bool active = true) {
  Object o{{"prefab", prefab}, {"name", name}};
  if (!active) o.emplace_back("active", false);
  o.emplace_back("position", vec3(p.x, y, p.y));
  o.emplace_back("rotation", vec3(0, yaw, 0));
  if (!set.empty()) o.emplace_back("set", std::move(set));
  return o;
}

Value group(const char* name, Array children) {
  return Object{{"name", name}, {"children", std::move(children)}};
}

float along(const Reader& r, const Value& v, const Road& road, const char* key) {
  float a = r.number(v, key);
  if (a < 0 || a >= static_cast<float>(road.points.size() - 1)) r.fail(key, "a place off the road");
  return a;
}

// A volume as wide as the road and its verges, a few metres deep.
Object acrossRoad(const Ground& g, float depth) {
  return {{"BoxCollider", Object{{"size", vec3(g.roadWidth() + 6, 6, depth)}}}};
}

Value checkpoints(const Road& road, const Ground& g) {
  Array cps;
  for (size_t i = 1; i + 1 < road.points.size(); ++i) {
    engine::Vec2 p = road.points[i];
    cps.push_back(instance("course/checkpoint", "CP" + std::to_string(i - 1), p, g.height(p), road.heading(i - 1),
                           acrossRoad(g, 6), i == 1));
  }
  return group("Checkpoints", std::move(cps));
}

Value bags(const Reader& r, const Road& road, const Ground& g) {
  Array out;
  int n = 0;
  for (const Value& v : r.list("bags")) {
    engine::Vec2 p = road.at(along(r, v, road, "bags"));
    // A bag on the road's middle line is caught by a vehicle anywhere on the road.
    out.push_back(instance("course/coinbag", "Bag" + std::to_string(n++), p, g.height(p), 0,
                           {{"SphereCollider", Object{{"radius", 2.5f}}}}));
  }
  return group("Bags", std::move(out));
}

Value gates(const Reader& r, const Road& road, const Ground& g) {
  Array out;
  int n = 0;
  for (const Value& v : r.list("gates")) {
    float a = along(r, v, road, "gates");
    engine::Vec2 p = road.at(a);
    float yaw = road.heading(static_cast<size_t>(a));
    // The prefab's post stands at its origin with the arm reaching along +x
    // over the road: the post goes on the road's left verge.
    float side = g.roadWidth() / 2 + 1, rad = (yaw - 90) * engine::kDegToRad;
    engine::Vec2 post{p.x + side * std::sin(rad), p.y + side * std::cos(rad)};
    out.push_back(
        instance("course/gate", "Gate" + std::to_string(n++), post, g.height(post), yaw,
                 {{"BoxCollider", Object{{"size", vec3(g.roadWidth() + 8, 5, 14)}, {"center", vec3(side, 2.5f, 0)}}}}));
  }
  return group("Gates", std::move(out));
}

// Kickers on the road's middle line, rising in the direction of travel: the
// stunt levels' jumps.
Value ramps(const Reader& r, const Road& road, const Ground& g) {
  Array out;
  int n = 0;
  for (const Value& v : r.list("ramps")) {
    float a = along(r, v, road, "ramps");
    engine::Vec2 p = road.at(a);
    out.push_back(
        instance("course/ramp", "Ramp" + std::to_string(n++), p, g.height(p), road.heading(static_cast<size_t>(a))));
  }
  return group("Ramps", std::move(out));
}

// A planned route's rocks: the walls of its narrow passes and single rocks
// on the verges, solid, each half sunk in the ground.
Value rocks(const Road& road, const Ground& g) {
  Array out;
  int n = 0;
  for (const RoutePlan::Rock& rock : road.plan->rocks())
    out.push_back(instance("course/rock", "Rock" + std::to_string(n++), rock.at, g.height(rock.at) - 0.3f, rock.yaw));
  return group("Rocks", std::move(out));
}

// A sheet of water `width` by `depth` metres with its surface at `level`, in
// a trigger box 4 m tall around it (ponds and fords alike).
Value waterBox(const char* prefab, const std::string& name, engine::Vec2 p, float level, float width, float depth) {
  return instance(prefab, name, p, level, 0,
                  {{"BoxCollider", Object{{"size", vec3(width, 4, depth)}, {"center", vec3(0, -0.3f, 0)}}},
                   {"MeshRenderer", Object{{"size", vec3(width, 1, depth)}}}});
}

Value water(const Reader& r, const Road& road, const Ground& g) {
  Array out;
  int n = 0;
  for (const auto& w : pondsOf(r, road)) {
    engine::Vec2 p{w[0], w[1]};
    if (!g.inside(p)) r.fail("water", "a pond off the ground");
    out.push_back(waterBox("course/water", "Pond" + std::to_string(n++), p, g.height(p) + 0.3f, w[2], w[3]));
  }
  return group("Water", std::move(out));
}

// Shallow water across the route: drawn as water, driven through without
// failing (tagged "ford", with its splash), its surface slowing the wheels.
constexpr float kFordLevel = 0.3f;  // metres of water over its lowest ground

// The lowest ground of a ford's rectangle (its middle, corners and edges'
// middles): on a slope the water lies in the low part, never above the bank.
float fordBed(const Ground& g, engine::Vec2 p, float width, float depth) {
  float low = g.height(p);
  for (float fx : {-0.5f, 0.0f, 0.5f})
    for (float fz : {-0.5f, 0.0f, 0.5f}) {
      engine::Vec2 q{std::clamp(p.x + fx * width, 0.0f, g.size().x), std::clamp(p.y + fz * depth, 0.0f, g.size().y)};
      low = std::min(low, g.height(q));
    }
  return low;
}

Value fords(const Reader& r, const Road& road, const Ground& g) {
  Array out;
  int n = 0;
  for (const auto& w : fordsOf(r, road)) {
    engine::Vec2 p{w[0], w[1]};
    if (!g.inside(p)) r.fail("fords", "a ford off the ground");
    out.push_back(
        waterBox("course/ford", "Ford" + std::to_string(n++), p, fordBed(g, p, w[2], w[3]) + kFordLevel, w[2], w[3]));
  }
  return group("Fords", std::move(out));
}

Value goal(const Reader& r, const Road& road, const Ground& g) {
  engine::Vec2 p = road.points.back();
  float y = g.height(p);
  float yaw = road.heading(road.points.size() - 2);
  std::string kind = r.text("goal", "finish");
  if (kind == "finish") return instance("course/finish", "Finish", p, y, yaw, acrossRoad(g, 6));
  if (kind == "cargo") return instance("course/cargodrop", "DropZone", p, y, yaw);
  if (kind == "hold") {
    std::string slider = r.text("slider", "");
    if (slider.empty()) r.fail("slider", "a hold point needs its progress slider");
    return instance("course/holdpoint", "HoldPoint", p, y, yaw,
                    {{"PointActivityController", Object{{"ProgressSlider", slider}}}});
  }
  r.fail("goal", "expected \"finish\", \"cargo\" or \"hold\"");
}

// Where the finish confetti of the level is.
std::string confettiOf(const Reader& r, const std::string& path) {
  return r.text("goal", "finish") == "finish" ? path + "/Finish/Confetti" : path + "/Confetti";
}

// A small seeded scatter of scenery off the road, each piece on the ground.
Value scenery(const Reader& r, const Ground& g, const engine::Vec2& size) {
  const Value* s = r.find("scenery");
  Array out;
  if (!s) return group("Scenery", {});
  if (!s->isObject()) r.fail("scenery", "expected {seed, count, prefabs, clear}");
  auto num = [&](const char* key, float fallback) {
    const Value* v = s->find(key);
    return v ? r.number(*v, std::string("scenery.") + key) : fallback;
  };
  const Value* prefabs = s->find("prefabs");
  if (!prefabs || !prefabs->isArray() || prefabs->asArray().empty())
    r.fail("scenery.prefabs", "expected a list of prefabs");
  for (const Value& p : prefabs->asArray())
    if (!p.isString()) r.fail("scenery.prefabs", "expected prefab names");
  uint32_t state = static_cast<uint32_t>(num("seed", 1)) * 2654435761u + 1;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  float clear = num("clear", 14);
  int count = static_cast<int>(num("count", 30));
  if (!g.measured()) return group("Scenery", {});  // checked; placing waits for the ground
  const Array& names = prefabs->asArray();
  for (int i = 0, tries = 0; i < count && tries < count * 20; ++tries) {
    engine::Vec2 p{next() * size.x, next() * size.y};
    float turn = next() * 360, scale = 0.8f + next() * 0.6f;
    const Value& name = names[static_cast<size_t>(next() * static_cast<float>(names.size())) % names.size()];
    if (g.distanceToRoad(p) < clear || g.distanceToPoints(p) < clear + kPointClear) continue;
    out.push_back(Object{{"prefab", name},
                         {"name", "Prop" + std::to_string(i++)},
                         {"position", vec3(p.x, g.height(p), p.y)},
                         {"rotation", vec3(0, turn, 0)},
                         {"scale", scale}});
  }
  return group("Scenery", std::move(out));
}

// A vehicle circling beside the road on a closed chain of eight waypoints,
// with spinning wheels, and its stopping volume on the road.
Value follower(const Reader& r, const Road& road, const Ground& g, const std::string& path) {
  const Value* f = r.find("follower");
  if (!f) return {};
  if (!f->isObject() || !f->find("around") || !f->find("stop")) r.fail("follower", "expected {around, radius, stop}");
  auto c = r.numbers(*f->find("around"), 2, "follower.around");
  if (road.plan) {  // [along, side] on a planned route
    engine::Vec2 p = road.beside(along(r, *f->find("around")->asArray().begin(), road, "follower.around"), c[1]);
    c = {p.x, p.y};
  }
  float radius = f->find("radius") ? r.number(*f->find("radius"), "follower.radius") : 25;
  Array points;
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * 2 * engine::kPi / 8;
    engine::Vec2 p{c[0] + radius * std::sin(a), c[1] + radius * std::cos(a)};
    if (!g.inside(p)) r.fail("follower", "its circle leaves the ground");
    points.push_back(Object{{"name", "P" + std::to_string(i)}, {"position", vec3(p.x, g.height(p) + 0.1f, p.y)}});
  }
  Array wheels, wheelPaths;
  // A farm tractor: small steering wheels ahead, big driven ones under the cab.
  for (int i = 0; i < 4; ++i) {
    bool front = i < 2;
    float diameter = front ? 0.8f : 1.5f, width = front ? 0.32f : 0.5f;
    float x = (i % 2 ? 1 : -1) * (front ? 0.62f : 0.78f);
    std::string name = "Wheel" + std::to_string(i);
    wheels.push_back(
        Object{{"name", name},
               {"position", vec3(x, diameter / 2, front ? 1.0f : -0.8f)},
               {"components", Array{Object{{"type", "HeliFanRotation"}, {"Speed", 400}, {"HeliAxisToRotate", "X"}},
                                    Object{{"type", "MeshRenderer"},
                                           {"shape", "Mesh"},
                                           {"model", "vehicle/wheel"},
                                           {"size", vec3(width, diameter, diameter)}}}}});
    wheelPaths.push_back(path + "/Follower/Tractor/" + name);
  }
  Array body{Object{{"type", "WayPointHandler"},
                    {"WayPoints", path + "/Follower/Route"},
                    {"MoveSpeed", 6},
                    {"RotationSpeed", 1.5f},
                    {"pointer", 0}},
             Object{{"type", "MeshRenderer"}, {"shape", "Mesh"}, {"model", "vehicle/tractor"}}};
  Value tractor = Object{{"name", "Tractor"}, {"components", body}, {"children", wheels}};
  engine::Vec2 stop = road.at(along(r, *f->find("stop"), road, "follower.stop"));
  Value volume =
      placed("Stop", nullptr, stop, g.height(stop), 0,
             {trigger("BoxCollider", vec3(g.roadWidth() + 4, 5, 10), 2.5f),
              Object{{"type", "StoppingPointHandler"}, {"wph", path + "/Follower/Tractor"}, {"wheelRot", wheelPaths}}},
             {});
  Value route = Object{{"name", "Route"},
                       {"components", Array{Object{{"type", "GizmosWayPointShower"}, {"GizmosColor", "#ffd040"}}}},
                       {"children", points}};
  return group("Follower", {route, tractor, volume});
}

// Volumes tagged "road" over each stretch of road, where a fast vehicle of
// the cargo mode throws up mud.
Value roadVolumes(const Road& road, const Ground& g) {
  Array out;
  for (size_t i = 0; i + 1 < road.points.size(); ++i) {
    engine::Vec2 a = road.points[i], b = road.points[i + 1];
    engine::Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    float length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    out.push_back(placed("Stretch" + std::to_string(i), "road", mid, g.height(mid), road.heading(i),
                         {trigger("BoxCollider", vec3(g.roadWidth(), 6, length), 1)}, {}));
  }
  return group("Road", std::move(out));
}

// The level's road width before its ground is read: a route is planned to it.
float roadWidthOf(const Reader& r) {
  const Value* t = r.find("terrain");
  const Value* w = t && t->isObject() ? t->find("roadWidth") : nullptr;
  return w ? r.number(*w, "terrain.roadWidth") : engine::Terrain{}.roadWidth;
}

Road readRoad(const Reader& r) {
  Road road;
  if (const Value* plan = r.find("route")) {
    if (r.find("road")) r.fail("route", "a level lists its road or plans its route, not both");
    road.plan = std::make_shared<RoutePlan>(*plan, roadWidthOf(r),
                                            [&r](const std::string& key, const std::string& what) { r.fail(key, what); });
    road.points = road.plan->points();
    return road;
  }
  for (const Value& v : r.list("road")) {
    auto p = r.numbers(v, 2, "road");
    road.points.push_back({p[0], p[1]});
  }
  if (road.points.size() < 3) r.fail("road", "expected a start, at least one checkpoint and the goal");
  return road;
}

// The ponds and fords as the landscape keeps clear of them (and edges them with shore).
std::vector<CourseLandscape::Pond> ponds(const Reader& r, const Road& road) {
  std::vector<CourseLandscape::Pond> out;
  for (const auto& list : {pondsOf(r, road), fordsOf(r, road)})
    for (const auto& w : list) out.push_back({{w[0], w[1]}, {w[2], w[3]}});
  return out;
}

// The ground drawn and named after its landscape, and the landscape's
// scenery; without one, the plain grass ground and no scenery of its own.
Array groundAndLandscape(const Reader& r, const Road& road, const Ground& g, engine::ContentLibrary& content) {
  std::string name = r.text("landscape", "");
  if (name.empty()) return {g.node(r, road)};
  CourseLandscape land(content, name, r.path());
  auto pools = ponds(r, road);
  int seed = g.terrain().seed;
  // A planned route's ground is sized to it: its landscape lies along the road.
  float corridor = road.plan ? kScenicCorridor : 0;
  return {g.node(r, road, land.groundLook(g.size()), land.groundSurfaces(g.terrain(), pools, seed, corridor),
                 land.groundName()),
          land.scenery(g.terrain(), pools, seed, corridor)};
}

}  // namespace

namespace {

Value startPose(const Road& road, const Ground& g) {
  engine::Vec2 start = road.points.front();
  return placed("Start", nullptr, start, g.height(start) + 0.6f, road.heading(0), {}, {});
}

// Everything of the level but its object, controller and start pose, after
// the ground (and the landscape's scenery) given.
Value contents(const Reader& r, const Road& road, const Ground& g, Array ground) {
  const std::string& path = r.path();
  Value confetti =
      Object{{"name", "Confetti"},
             {"active", false},
             {"position", vec3(road.points.back().x, g.height(road.points.back()) + 4, road.points.back().y)},
             {"components", Array{Object{{"type", "ParticleSystem"},
                                         {"effect", "Confetti"},
                                         {"rate", 120},
                                         {"burst", 160},
                                         {"duration", 3},
                                         {"speed", 7},
                                         {"lifetime", 3.2f},
                                         {"size", 0.16f},
                                         {"spread", 60},
                                         {"radius", 4}}}}};
  for (Value& v : Array{checkpoints(road, g), bags(r, road, g), gates(r, road, g), water(r, road, g),
                        goal(r, road, g), scenery(r, g, g.size())})
    ground.push_back(std::move(v));
  Array children = std::move(ground);
  if (road.plan && !road.plan->rocks().empty()) children.push_back(rocks(road, g));
  if (!r.list("ramps").empty()) children.push_back(ramps(r, road, g));
  if (!fordsOf(r, road).empty()) children.push_back(fords(r, road, g));
  if (r.flag("mud")) children.push_back(roadVolumes(road, g));
  // The finish brings its own confetti; the other goals get it here.
  if (r.text("goal", "finish") != "finish") children.push_back(confetti);
  Value f = follower(r, road, g, path);
  if (!f.isNull()) children.push_back(f);
  Object fields{{"checkPoints", Object{{"childrenOf", path + "/Checkpoints"}}},
                {"confettiParticles", confettiOf(r, path)}};
  // The start pose stands on the measured ground only now.
  Value start = startPose(road, g);
  return Object{{"set", Object{{"CheckpointController", fields}}},
                {"children", std::move(children)},
                {"overrides", Object{{"Start", Object{{"position", *start.find("position")}}}}}};
}

}  // namespace

engine::Value LevelCourseGenerator::expand(const engine::Value& node, engine::ContentLibrary& content) {
  Reader r(node);
  Road road = readRoad(r);
  Ground unmeasured(r, road, false);
  // Every fault of the description is found at load; a landscape's own
  // entries when its level is built (and by --check-content, which builds all).
  std::string landscape = r.text("landscape", "");
  if (!landscape.empty()) CourseLandscape(content, landscape, r.path());
  contents(r, road, unmeasured, Array{unmeasured.node(r, road)});
  const std::string& path = r.path();
  Object controller{{"type", "CheckpointController"}, {"cutsceneactive", r.flag("cutscene")}};
  Value later = node;
  later.set("generate", kContentsName);
  Object level{{"name", path.substr(path.rfind('/') + 1)}, {"active", false}};
  // A route planned to start where the scene's vehicle starts: the level moves there.
  if (road.plan && (road.plan->levelOffset().x != 0 || road.plan->levelOffset().y != 0))
    level.emplace_back("position", vec3(road.plan->levelOffset().x, 0, road.plan->levelOffset().y));
  level.emplace_back("components", Array{controller});
  level.emplace_back("children", Array{startPose(road, unmeasured)});
  level.emplace_back("later", std::move(later));
  return level;
}

engine::Value LevelCourseGenerator::expandContents(const engine::Value& node, engine::ContentLibrary& content) {
  Reader r(node);
  Road road = readRoad(r);
  Ground g(r, road, true);
  return contents(r, road, g, groundAndLandscape(r, road, g, content));
}

}  // namespace game
