/*
 * Turns a course file into the scene nodes of a truck level and its parking bay. Each generator
 * checks its node, builds a TruckCourse and asks it for one node. The constructor does all the
 * reading and checking of the course and builds a scratch terrain; the node methods then only read
 * that state, so what they place stands at the heights of the ground the scene will get. Points on
 * the ground are Vec2 in metres from the corner, with `y` holding z, and world() turns them into
 * scene positions. Faulty input ends in an engine::ContentError.
 */
#include "game/legacy/TruckCourse.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/terrain/Terrain.h"
#include "game/course/CourseEdges.h"
#include "game/level/CourseLandscape.h"

namespace game {

using engine::Value;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kVolumeTop = 1.3f;    // metres above the ground every volume reaches
constexpr float kVolumeDepth = 1.0f;  // and below it, for uneven ground
constexpr float kBankWidth = 1.5f;    // the mud that rims a pond, each side
constexpr float kRouteSize = 14;      // metres across a route marker
constexpr float kFloorDrop = 12;      // the fail floor, below the lowest ground
constexpr float kFloorMargin = 150;   // metres it reaches beyond the ground's edges

// Terrain fields hold no references; anything asking for one is a fault.
class NoReferences : public engine::LoadContext {
 public:
  engine::GameObject* resolveObject(const std::string&, std::string& error) override {
    error = "no object references here";
    return nullptr;
  }
  engine::Asset* resolveAsset(const std::string&, const std::string&, std::string& error) override {
    error = "no asset references here";
    return nullptr;
  }
};

Value array(Vec3 v) {
  return Value::Array{v.x, v.y, v.z};
}
Value array(Vec2 v) {
  return Value::Array{v.x, v.y};
}

float flatDistance(Vec2 a, Vec2 b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

float degrees(float radians) {
  return radians * engine::kRadToDeg;
}

// Takes x before z, so 0 degrees faces +z and 90 degrees faces +x.
float yawOf(Vec2 direction) {
  return degrees(std::atan2(direction.x, direction.y));
}

// Wants exactly `n` numbers; on false, `out` may already be partly written. Callers pass the
// address of a vector's `x`, which relies on its floats lying side by side in order.
bool readNumbers(const Value& v, float* out, size_t n) {
  if (!v.isArray() || v.asArray().size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!v.asArray()[i].isNumber()) return false;
    out[i] = static_cast<float>(v.asArray()[i].asNumber());
  }
  return true;
}

Value object(const std::string& name, Vec3 position, Value::Object extra = {}) {
  Value::Object o{{"name", name}, {"position", array(position)}};
  for (auto& e : extra) o.push_back(std::move(e));
  return o;
}

// The ground draws the terrain's own mesh: grass, with the road on the strip it marks. The
// grass is toned down as on the main game's courses, so the trucks and the bays stand out.
Value groundLook() {
  return Value::Object{{"type", "MeshRenderer"},       {"shape", "Mesh"},
                       {"texture", "tex/grass"},       {"textureScale", Value::Array{40, 40}},
                       {"overlayTexture", "tex/road"}, {"color", "#c4d0b4"},
                       {"castShadows", false}};
}

Value trigger(Vec3 size, Vec3 center) {
  return Value::Object{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", array(size)}, {"center", array(center)}};
}

// Stops at a key outside the list, so a misspelt key is reported instead of being silently
// ignored.
void checkNodeKeys(const Value& node, std::initializer_list<const char*> allowed, const std::string& generator) {
  for (const auto& [key, value] : node.asObject()) {
    bool known = false;
    for (const char* a : allowed) known = known || key == a;
    if (!known) throw engine::ContentError{generator + ": unknown key \"" + key + "\""};
  }
}

std::string courseOf(const Value& node, const std::string& generator) {
  const Value* course = node.find("course");
  if (!course || !course->isString() || course->asString().empty())
    throw engine::ContentError{generator + ": \"course\" names a file of courses/ (without .json)"};
  return course->asString();
}

}  // namespace

Value TruckCourse::levelGenerator(const Value& node, engine::ContentLibrary& content) {
  checkNodeKeys(node, {"generate", "name", "course", "active"}, "truckLevel");
  return TruckCourse(content, courseOf(node, "truckLevel")).levelNode(node);
}

// Builds the whole course again, terrain included, just for the bay's place and heading; reading
// the same file keeps it in agreement with the level node. Unlike the level, it accepts no
// "active".
Value TruckCourse::parkingGenerator(const Value& node, engine::ContentLibrary& content) {
  checkNodeKeys(node, {"generate", "name", "course"}, "truckParking");
  return TruckCourse(content, courseOf(node, "truckParking")).parkingNode(node);
}

// The order matters: the road is read before the ground, because the scratch terrain takes the
// road before it is rebuilt, and the road's bounds can be checked only once the terrain's size is
// known.
TruckCourse::TruckCourse(engine::ContentLibrary& content, const std::string& name)
    : file_("courses/" + name + ".json") {
  const Value& v = content.file(file_);
  if (!v.isObject()) throw engine::ContentError{fault("a course is an object")};
  for (const auto& [key, value] : v.asObject())
    if (key != "corner" && key != "ground" && key != "road" && key != "breakers" && key != "water" && key != "cargo" &&
        key != "landscape")
      throw engine::ContentError{fault("unknown key \"" + key + "\"")};

  const Value* corner = v.find("corner");
  if (!corner || !readNumbers(*corner, &corner_.x, 3)) throw engine::ContentError{fault("corner: expected [x, y, z]")};

  const Value* road = v.find("road");
  if (!road || !road->isArray() || road->asArray().size() < 2)
    throw engine::ContentError{fault("road: expected two or more [x, z] points")};
  for (size_t i = 0; i < road->asArray().size(); ++i) {
    Vec2 p;
    if (!readNumbers(road->asArray()[i], &p.x, 2))
      throw engine::ContentError{fault("road: point " + std::to_string(i) + " is not [x, z]")};
    // Keeps neighbouring points at least 1 m apart: alongRoad() divides by the distance between
    // them, and a heading needs two distinct points.
    if (!road_.empty() && flatDistance(p, road_.back()) < 1)
      throw engine::ContentError{fault("road: point " + std::to_string(i) + " lies on the one before")};
    road_.push_back(p);
  }

  if (const Value* b = v.find("breakers")) {
    if (!b->isArray()) throw engine::ContentError{fault("breakers: expected [metres along the road, ...]")};
    for (const Value& s : b->asArray()) {
      // Only negative distances are refused here; one beyond the road's length is accepted, and
      // alongRoad() puts it at the last point.
      if (!s.isNumber() || s.asNumber() < 0)
        throw engine::ContentError{fault("breakers: " + s.toJson() + " is not a distance")};
      breakers_.push_back(static_cast<float>(s.asNumber()));
    }
  }
  if (const Value* w = v.find("water")) {
    if (!w->isArray()) throw engine::ContentError{fault("water: expected [{\"at\": [x, z], \"size\": [w, l]}, ...]")};
    for (size_t i = 0; i < w->asArray().size(); ++i) {
      const Value& p = w->asArray()[i];
      Pond pond;
      const Value* at = p.find("at");
      const Value* size = p.find("size");
      if (!at || !size || !readNumbers(*at, &pond.at.x, 2) || !readNumbers(*size, &pond.size.x, 2) ||
          pond.size.x <= 0 || pond.size.y <= 0)
        throw engine::ContentError{
            fault("water: pond " + std::to_string(i) + " needs \"at\" [x, z] and \"size\" [w, l]")};
      water_.push_back(pond);
    }
  }
  if (const Value* c = v.find("cargo")) {
    if (!c->isArray()) throw engine::ContentError{fault("cargo: expected [[x, y, z], ...]")};
    for (size_t i = 0; i < c->asArray().size(); ++i) {
      Vec3 p;
      if (!readNumbers(c->asArray()[i], &p.x, 3))
        throw engine::ContentError{fault("cargo: box " + std::to_string(i) + " is not [x, y, z]")};
      cargo_.push_back(p);
    }
  }

  if (const Value* l = v.find("landscape")) {
    if (!l->isString()) throw engine::ContentError{fault("landscape: expected a name of " + std::string(CourseLandscape::kFile))};
    land_ = std::make_unique<CourseLandscape>(content, l->asString(), file_);
  }

  const Value* ground = v.find("ground");
  if (!ground || !ground->isObject()) throw engine::ContentError{fault("ground: expected the Terrain's fields")};
  ground_ = *ground;
  engine::Engine* e = engine::Engine::currentOrNull();
  if (!e) throw engine::ContentError{fault("truck courses are built inside a running engine")};
  // The scratch scene owns the Ground object and its Terrain, so `terrain_` is valid only as long
  // as `scratch_` lives.
  scratch_ = std::make_unique<engine::Scene>(e->scheduler(), "course heights", -1);
  engine::GameObject* o = scratch_->createObject("Ground");
  o->transform().setPosition(corner_);
  terrain_ = o->addComponent<engine::Terrain>();
  NoReferences noRefs;
  // Set before the loop, so that a course's own "rimWidth" or "rimHeight" replaces these defaults.
  terrain_->rimWidth = CourseEdges::kTruckRimWidth, terrain_->rimHeight = CourseEdges::kRimHeight;
  for (const auto& [key, value] : ground_.asObject()) {
    const engine::FieldInfo* f = terrain_->type().field(key);
    // "road" is refused here because the course's top-level "road" supplies it; levelNode() adds
    // it to the Terrain's fields itself.
    if (!f || key == "road" || f->readOnly)
      throw engine::ContentError{fault("ground: Terrain has no field \"" + key + "\" to set")};
    std::string error;
    if (!f->assign(*terrain_, value, noRefs, error)) throw engine::ContentError{fault("ground: " + key + ": " + error)};
  }
  // Checks size and cell size before the rebuild that depends on them; an empty text means no
  // fault.
  std::string grid = engine::Terrain::gridFault(terrain_->size, terrain_->cellSize);
  if (!grid.empty()) throw engine::ContentError{fault("ground: " + grid)};
  for (size_t i = 0; i < road_.size(); ++i)
    if (road_[i].x < 0 || road_[i].y < 0 || road_[i].x > terrain_->size.x || road_[i].y > terrain_->size.y)
      throw engine::ContentError{fault("road: point " + std::to_string(i) + " lies off the ground")};
  // The road goes in last and rebuild() follows, so the heights read from here on reflect every
  // field.
  terrain_->road = road_;
  terrain_->rebuild();
  // Writes the rim defaults back into the fields that levelNode() copies. Without them the scene's
  // Terrain would be made with its own rim values, and its ground could differ from the one
  // measured here.
  if (!ground_.find("rimWidth")) ground_.set("rimWidth", terrain_->rimWidth);
  if (!ground_.find("rimHeight")) ground_.set("rimHeight", terrain_->rimHeight);
}

// Defined here because the header only forward-declares Scene and CourseLandscape, and unique_ptr
// needs the full types to delete them.
TruckCourse::~TruckCourse() = default;

std::string TruckCourse::fault(const std::string& what) const {
  return file_ + ": " + what;
}

float TruckCourse::groundAt(Vec2 local) const {
  // The terrain is asked in world x and z, hence the corner is added to both.
  return terrain_->heightAt(corner_.x + local.x, corner_.z + local.y);
}

Vec3 TruckCourse::world(Vec2 local) const {
  return {corner_.x + local.x, groundAt(local), corner_.z + local.y};
}

Vec3 TruckCourse::startPosition() const {
  return world(road_[0]) + Vec3{0, kRideHeight, 0};
}

float TruckCourse::startYaw() const {
  // Indexing point 1 is valid because the constructor refuses a road of fewer than two points.
  return yawOf(road_[1] - road_[0]);
}

// Walks the stretches, taking each length off `s` until the rest fits. With stretches of 30 m and
// 20 m, s = 45 lands 15 m into the second. On the last stretch the rest is clamped, so s = 60
// gives the road's end. `direction` is the unit heading of the stretch reached.
Vec2 TruckCourse::alongRoad(float s, Vec2& direction) const {
  for (size_t k = 0; k + 1 < road_.size(); ++k) {
    Vec2 a = road_[k], b = road_[k + 1];
    float length = flatDistance(a, b);
    direction = (b - a) * (1 / length);
    if (s <= length || k + 2 == road_.size()) return a + direction * std::min(s, length);
    s -= length;
  }
  return road_.back();
}

Value TruckCourse::levelNode(const Value& node) const {
  const Value* name = node.find("name");
  Value::Array children;

  Value::Object terrain{{"type", "Terrain"}};
  // Copies the fields already tried on the scratch terrain, rim included, so the scene builds the
  // same ground.
  for (const auto& [key, value] : ground_.asObject()) terrain.emplace_back(key, value);
  Value::Array road;
  for (Vec2 p : road_) road.push_back(array(p));
  terrain.emplace_back("road", road);
  Value::Array ground{terrain, Value::Object{{"type", "TerrainCollider"}}};
  Value scenery;
  if (land_) {
    // The course's landscape draws and names the ground, and brings its scenery.
    std::vector<CourseLandscape::Pond> pools;
    for (const Pond& p : water_) pools.push_back({p.at, p.size});
    ground.push_back(land_->groundLook(terrain_->size));
    ground.push_back(land_->groundSurfaces(*terrain_, pools, terrain_->seed));
    scenery = land_->scenery(*terrain_, pools, terrain_->seed);
    // The landscape places its scenery in metres from the ground's corner, so its node is moved
    // there.
    scenery.set("position", array(corner_));
  } else {
    ground.push_back(groundLook());
  }
  children.push_back(object("Ground", corner_, {{"tag", "earth"}, {"components", ground}}));

  // The terrain's lowest and highest heights are relative to its object, so the corner's height is
  // added to get world heights.
  children.push_back(CourseEdges::walls(corner_, terrain_->size, corner_.y + terrain_->minHeight(),
                                        corner_.y + terrain_->maxHeight()));
  children.push_back(object("Start", startPosition(), {{"rotation", array(Vec3{0, startYaw(), 0})}}));

  // The autopilot heads for the nearest marker left, so one at every bend.
  Value::Array route;
  // Leaves out the first point, the start, and the last, the bay. A road of four points gets R1
  // and R2; one of two points gets no marker.
  for (size_t k = 1; k + 1 < road_.size(); ++k)
    route.push_back(Value::Object{
        {"prefab", "trucks/route-marker"}, {"name", "R" + std::to_string(k)}, {"position", array(world(road_[k]))}});
  children.push_back(Value::Object{{"name", "Route"}, {"children", route}});

  Value::Array breakers;
  for (size_t i = 0; i < breakers_.size(); ++i) {
    Vec2 dir;
    Vec2 at = alongRoad(breakers_[i], dir);
    // The two samples lie 1 m apart along the road, so their difference is the slope itself. A
    // rise of 0.1 m gives a pitch of about -5.7 degrees, which lays the breaker along the ground.
    float rise = groundAt(at + dir * 0.5f) - groundAt(at - dir * 0.5f);
    breakers.push_back(Value::Object{{"prefab", "trucks/speed-breaker"},
                                     {"name", "S" + std::to_string(i + 1)},
                                     {"position", array(world(at))},
                                     {"rotation", array(Vec3{-degrees(std::atan(rise)), yawOf(dir), 0})}});
  }
  children.push_back(Value::Object{{"name", "SpeedBreakers"}, {"children", breakers}});

  Value::Array ponds;
  for (size_t i = 0; i < water_.size(); ++i) {
    const Pond& p = water_[i];
    // The box is 2.3 m high with its centre at 0.15 m, so it spans from 1 m below the pond's
    // origin to 1.3 m above it. The drawn surface takes the same x and z size.
    Value::Object size{
        {"BoxCollider", Value::Object{{"size", array(Vec3{p.size.x, kVolumeTop + kVolumeDepth, p.size.y})},
                                      {"center", Value::Array{0, (kVolumeTop - kVolumeDepth) / 2, 0}}}},
        {"MeshRenderer", Value::Object{{"size", Value::Array{p.size.x, 1, p.size.y}}}}};
    // The rim is added on both sides: a pond 10 m wide gets a bank 13 m wide.
    Value::Object bank{{"MeshRenderer", Value::Object{{"size", Value::Array{p.size.x + 2 * kBankWidth, 1,
                                                                            p.size.y + 2 * kBankWidth}}}}};
    ponds.push_back(Value::Object{{"prefab", "trucks/water"},
                                  {"name", "W" + std::to_string(i + 1)},
                                  {"position", array(world(p.at))},
                                  {"set", size},
                                  {"overrides", Value::Object{{"Bank", Value::Object{{"set", bank}}}}}});
  }
  children.push_back(Value::Object{{"name", "Water"}, {"children", ponds}});

  // Cargo offsets are turned by the start heading and then added to the start position, so boxes
  // keep their place relative to the truck when the road's first stretch changes. That position
  // includes kRideHeight, so a `y` of 0 is 0.18 m above the ground.
  engine::Quat facing = engine::Quat::euler(0, startYaw(), 0);
  Value::Array boxes;
  for (size_t i = 0; i < cargo_.size(); ++i)
    boxes.push_back(Value::Object{{"prefab", "trucks/cargo-box"},
                                  {"name", "Box" + std::to_string(i + 1)},
                                  {"position", array(startPosition() + facing * cargo_[i])},
                                  {"rotation", array(Vec3{0, startYaw(), 0})}});
  children.push_back(Value::Object{{"name", "Cargo"}, {"children", boxes}});

  Vec2 size = terrain_->size;
  // The margin counts on both sides: ground of 160 by 760 m gets a floor of 460 by 1060 m. The
  // floor is 2 m thick and centred 12 m below the lowest ground, so its top lies 11 m below it.
  Vec3 floorSize{size.x + 2 * kFloorMargin, 2, size.y + 2 * kFloorMargin};
  Vec3 floorAt{corner_.x + size.x / 2, terrain_->minHeight() + corner_.y - kFloorDrop, corner_.z + size.y / 2};
  children.push_back(
      object("FailHit", floorAt, {{"tag", "FailHit"}, {"components", Value::Array{trigger(floorSize, Vec3{})}}}));
  // Stays null when the course names no landscape; the level then gets no such child.
  if (!scenery.isNull()) children.push_back(std::move(scenery));

  Value::Object level{{"name", name ? *name : Value("Level")}, {"children", children}};
  // Passed on only when the node gives it, so otherwise the scene's own default applies.
  if (const Value* active = node.find("active")) level.emplace_back("active", *active);
  return level;
}

Value TruckCourse::parkingNode(const Value& node) const {
  // The bay faces the way the last stretch of road runs, so a truck following the road enters it
  // straight. At least two points are certain from the constructor.
  Vec2 last = road_.back(), before = road_[road_.size() - 2];
  const Value* name = node.find("name");
  Value::Object bay{{"prefab", "trucks/parking"},
                    {"position", array(world(last))},
                    {"rotation", array(Vec3{0, yawOf(last - before), 0})}};
  return Value::Object{{"name", name ? *name : Value("Parking")}, {"children", Value::Array{bay}}};
}

}  // namespace game
