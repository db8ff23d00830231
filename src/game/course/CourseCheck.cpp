/*
 * Measures each level's course from its scene data, without driving a vehicle through it.
 * CourseCheck::faults picks the levels and gives each its own LevelCheck, whose run builds one
 * ordered route of stops, then tests the stops by themselves and the legs between neighbours.
 * Distances are taken in plan, along x and z, while the terrain's heights serve for burial,
 * floating and grade. The checks share one fault list and only append to it, so an empty result
 * means that nothing was found.
 */
#include "game/course/CourseCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/InstanceScatter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/assets/Model.h"
#include "engine/scene/Scene.h"
#include "engine/terrain/Terrain.h"
#include "game/course/CheckpointController.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec3;

std::string metres(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
  return text;
}

std::string place(Vec3 p) { return "(" + metres(p.x) + ", " + metres(p.z) + ")"; }

// One point of the route: where it is met and how wide its volume is across.
struct Stop {
  GameObject* object;
  Vec3 at;
  float reach;  // metres around `at` that scenery must keep clear of
  bool checked;  // a checkpoint or the goal (the start is only driven from)
};

// Half the longer horizontal side in world scale: a box 8 wide and 2 deep gives 4. An object
// without a box gets 3.
float reachOf(GameObject& o) {
  if (auto* box = o.getComponent<engine::BoxCollider>()) {
    Vec3 s = engine::scale(box->size(), o.transform().lossyScale());
    return std::max(s.x, s.z) / 2;
  }
  return 3;
}

GameObject* child(GameObject& o, const char* name) {
  engine::Transform* t = o.transform().find(name);
  return t ? &t->gameObject() : nullptr;
}

class LevelCheck {
 public:
  LevelCheck(GameObject& level, const engine::Terrain& ground, const std::string& file,
             std::vector<std::string>& faults)
      : level_(level), ground_(ground), file_(file), faults_(faults) {}

  // The order of the route matters, as each leg runs from the entry before. Start comes first,
  // then the checkpoints as listed, then whichever goals the level has; with two goals present,
  // the second is measured from the first.
  void run(const game::CheckpointController& controller) {
    checkRoad();
    std::vector<Stop> route;
    if (GameObject* start = child(level_, "Start")) route.push_back({start, start->transform().position(), 0, false});
    for (GameObject* cp : controller.checkPoints)
      if (cp) route.push_back({cp, cp->transform().position(), reachOf(*cp), true});
    for (const char* goal : {"Finish", "DropZone", "HoldPoint"})
      if (GameObject* g = child(level_, goal)) route.push_back({g, g->transform().position(), reachOf(*g), true});
    for (size_t i = 0; i < route.size(); ++i) {
      const Stop& s = route[i];
      // Off the ground there is no height to compare, so this one fault stands for the stop, and
      // the legs on both sides of it are left out.
      if (!onGround(s.at, 0)) {
        fault(*s.object, "lies off the ground at " + place(s.at));
        continue;
      }
      if (s.checked) {
        checkHeight(s);
        checkWater(s);
        checkScenery(s);
      }
      if (i > 0 && onGround(route[i - 1].at, 0)) {
        checkClimb(route[i - 1], s);
        checkWay(route[i - 1], s);
        checkRocks(route[i - 1], s);
      }
    }
  }

 private:
  void fault(const GameObject& o, const std::string& what) { faults_.push_back(file_ + ": " + o.path() + ": " + what); }

  Vec3 local(Vec3 world) const { return world - ground_.corner(); }
  // The terrain's size is a Vec2, so its y holds the extent along z. A positive margin narrows the
  // rectangle on all four sides.
  bool onGround(Vec3 world, float margin) const {
    Vec3 p = local(world);
    return p.x >= margin && p.z >= margin && p.x <= ground_.size.x - margin && p.z <= ground_.size.y - margin;
  }

  // Road points are already relative to the ground's corner, so local() is not applied. On a
  // ground 200 m wide an 8 m road needs its points between 4 and 196; a straight stretch between
  // two such points then fits as well.
  void checkRoad() {
    const auto& road = ground_.road;
    GameObject& g = ground_.gameObject();
    float half = ground_.roadWidth / 2;
    for (size_t i = 0; i < road.size(); ++i) {
      engine::Vec2 p = road[i];
      if (p.x < half || p.y < half || p.x > ground_.size.x - half || p.y > ground_.size.y - half)
        fault(g, "the road leaves the ground at its point " + std::to_string(i) + " (" + metres(p.x) + ", " +
                     metres(p.y) + "): its " + metres(ground_.roadWidth) + " m must lie on the ground");
    }
  }

  // With the ground at 10, a base from 9.5 to 13 passes.
  void checkHeight(const Stop& s) {
    float ground = ground_.heightAt(s.at.x, s.at.z);
    if (s.at.y < ground - kBuried)
      fault(*s.object, "is buried " + metres(ground - s.at.y) + " m in the ground");
    else if (s.at.y > ground + kFloat)
      fault(*s.object, "floats " + metres(s.at.y - ground) + " m above the ground");
  }

  // The ground along the straight way from one point to the next, every few metres.
  void checkClimb(const Stop& from, const Stop& to) {
    float dx = to.at.x - from.at.x, dz = to.at.z - from.at.z;
    float length = std::hypot(dx, dz);
    // A leg of 25 m gives 12 pairs of heights, reaching 24 m. A leg under 2 m gives none, which
    // also keeps the divisions by length away from zero.
    int steps = static_cast<int>(length / CourseCheck::kGradeStep);
    for (int k = 0; k < steps; ++k) {
      float f0 = static_cast<float>(k) * CourseCheck::kGradeStep / length;
      float f1 = static_cast<float>(k + 1) * CourseCheck::kGradeStep / length;
      float h0 = ground_.heightAt(from.at.x + dx * f0, from.at.z + dz * f0);
      float h1 = ground_.heightAt(from.at.x + dx * f1, from.at.z + dz * f1);
      // A rise of 1.5 m over 2 m is 0.75, above the limit of 0.58, and is reported as 36.9
      // degrees. Falls count like climbs.
      float grade = std::fabs(h1 - h0) / CourseCheck::kGradeStep;
      if (grade > CourseCheck::kMaxGrade) {
        Vec3 at{from.at.x + dx * f0, h0, from.at.z + dz * f0};
        fault(*to.object, "cannot be reached from " + from.object->name() + ": the ground " +
                              (h1 > h0 ? "climbs " : "falls ") +
                              metres(std::atan(grade) * engine::kRadToDeg) + " degrees at " + place(at));
        return;
      }
    }
  }

  // The level's deep water ("water": driving in fails the level; a ford's "ford" does not).
  std::vector<GameObject*> ponds() const {
    std::vector<GameObject*> out;
    for (GameObject* o : descendants(level_))
      if (o->tag() == "water" && o->getComponent<engine::BoxCollider>()) out.push_back(o);
    return out;
  }
  // Compares x and z only, so the point's height plays no part, and a point exactly on the edge is
  // outside. The box is taken square to the world axes.
  static bool inPond(const GameObject& pond, Vec3 p) {
    auto* box = pond.getComponent<engine::BoxCollider>();
    Vec3 c = pond.transform().position() + box->center();
    Vec3 half = engine::scale(box->size(), pond.transform().lossyScale()) * 0.5f;
    return std::fabs(p.x - c.x) < half.x && std::fabs(p.z - c.z) < half.z;
  }

  void checkWater(const Stop& s) {
    for (GameObject* o : ponds())
      if (inPond(*o, s.at)) fault(*s.object, "lies under the water of " + o->path());
  }

  // The straight way from one point to the next through deep water, every
  // few metres (water that holds the point itself is its own fault).
  void checkWay(const Stop& from, const Stop& to) {
    float dx = to.at.x - from.at.x, dz = to.at.z - from.at.z;
    float length = std::hypot(dx, dz);
    int steps = static_cast<int>(length / CourseCheck::kGradeStep);
    for (GameObject* o : ponds()) {
      if (inPond(*o, from.at) || inPond(*o, to.at)) continue;
      // Starts at 1 because the leg's first point was just found to be outside this pond.
      for (int k = 1; k <= steps; ++k) {
        float f = static_cast<float>(k) * CourseCheck::kGradeStep / length;
        Vec3 at{from.at.x + dx * f, 0, from.at.z + dz * f};
        if (inPond(*o, at)) {
          fault(*to.object, "cannot be reached from " + from.object->name() + ": the way runs into the water of " +
                                o->path() + " at " + place(at));
          break;
        }
      }
    }
  }

  // The straight way from one point to the next past the level's solid
  // rocks (a route's passes and verges), with room for a vehicle's half width.
  void checkRocks(const Stop& from, const Stop& to) {
    GameObject* rocks = child(level_, "Rocks");
    if (!rocks) return;
    float dx = to.at.x - from.at.x, dz = to.at.z - from.at.z;
    float length = std::hypot(dx, dz);
    for (GameObject* o : descendants(*rocks)) {
      auto* box = o->getComponent<engine::BoxCollider>();
      if (!box || box->isTrigger()) continue;
      Vec3 c = o->transform().position() + box->center();
      Vec3 size = engine::scale(box->size(), o->transform().lossyScale());
      // A rock 4 m by 3 m gives 2 + 1.2 = 3.2 m to each side.
      float reach = std::max(size.x, size.z) / 2 + CourseCheck::kVehicleHalfWidth;  // turned any way about y
      // The blocked square is at least 2.4 m across, so steps of 1 m cannot jump over it where the
      // way crosses its middle.
      for (float d = 0; d <= length; d += 1) {
        Vec3 at{from.at.x + dx * d / length, 0, from.at.z + dz * d / length};
        if (std::fabs(at.x - c.x) < reach && std::fabs(at.z - c.z) < reach) {
          fault(*to.object, "cannot be reached from " + from.object->name() + ": the way runs into the rock " +
                                o->path() + " at " + place(at));
          break;
        }
      }
    }
  }

  // Handles two kinds of scenery: scattered copies as circles around their origins, and single
  // meshes by their world boxes.
  void checkScenery(const Stop& s) {
    for (const char* group : {"Scenery", "Landscape"}) {
      GameObject* root = child(level_, group);
      if (!root) continue;
      for (GameObject* o : descendants(*root)) {
        if (auto* scatter = o->getComponent<engine::InstanceScatter>(); scatter && scatter->model) {
          engine::Bounds m = scatter->model->bounds();
          // The farthest the model reaches from its origin along x or z: bounds from -2 to 1.5
          // give 2.
          float size = std::max({-m.min.x, m.max.x, -m.min.z, m.max.z});
          for (size_t i = 0; i < scatter->positions.size(); ++i) {
            float scale = i < scatter->scales.size() ? scatter->scales[i] : 1;
            Vec3 p = o->transform().position() + scatter->positions[i];
            // A reach of 4 and a size of 2 at scale 1.5 keep the copy's origin 7 m away.
            if (std::hypot(p.x - s.at.x, p.z - s.at.z) < s.reach + size * scale) {
              fault(*s.object, "stands inside the scenery " + o->path() + " (copy " + std::to_string(i) + " at " +
                                   place(p) + ")");
              break;
            }
          }
          continue;
        }
        auto* mesh = o->getComponent<engine::MeshRenderer>();
        if (!mesh || mesh->shape() == engine::MeshRenderer::Shape::Plane) continue;
        engine::Bounds b = mesh->worldBounds();
        // Clamping finds the point of the box nearest the stop. For a box from 10 to 14 in x and a
        // stop at 8 it is 10, 2 m away; a stop inside gets distance 0.
        float nx = std::clamp(s.at.x, b.min.x, b.max.x), nz = std::clamp(s.at.z, b.min.z, b.max.z);
        if (std::hypot(nx - s.at.x, nz - s.at.z) < s.reach)
          fault(*s.object, "stands inside the scenery " + o->path());
      }
    }
  }

  // Walks depth first with its own stack and includes the root. Children are pushed in reverse so
  // they come off in their own order, which keeps the faults in scene order.
  static std::vector<GameObject*> descendants(GameObject& root) {
    std::vector<GameObject*> out;
    std::vector<GameObject*> open{&root};
    while (!open.empty()) {
      GameObject* o = open.back();
      open.pop_back();
      out.push_back(o);
      const auto& kids = o->transform().children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) open.push_back(&(*it)->gameObject());
    }
    return out;
  }

  static constexpr float kBuried = CourseCheck::kBuriedMetres;
  static constexpr float kFloat = CourseCheck::kFloatMetres;
  // References only: the level, terrain, file name and fault list must outlive this object, which
  // here lives for a single statement.
  GameObject& level_;
  const engine::Terrain& ground_;
  const std::string& file_;
  std::vector<std::string>& faults_;
};

}  // namespace

std::vector<std::string> CourseCheck::faults(const engine::Scene& scene, const std::string& file) {
  std::vector<std::string> out;
  for (const auto& object : scene.objects()) {
    auto* controller = object->getComponent<game::CheckpointController>();
    if (!controller) continue;
    GameObject* ground = child(*object, "Ground");
    const engine::Terrain* terrain = ground ? ground->getComponent<engine::Terrain>() : nullptr;
    if (!terrain) continue;  // a course laid by hand on other ground: nothing to measure
    LevelCheck(*object, *terrain, file, out).run(*controller);
  }
  return out;
}

}  // namespace game
