#include "engine/assets/Model.h"

#include <algorithm>

#include "engine/scene/AssetLibrary.h"
#include "engine/scene/RecipeReader.h"

namespace engine {

std::unique_ptr<Asset> Model::fromEntry(const std::string& name, const Value& entry, std::string& error) {
  std::vector<Part> parts;
  if (!parse(entry, "", parts, error)) return nullptr;
  return std::make_unique<Model>(name, std::move(parts));
}

namespace {

// The far version leaves out parts whose outline is under this share of the
// model's largest part's, while they come to at most kFarSmallShare of all.
constexpr float kFarSmallestPart = 0.1f, kFarSmallShare = 0.1f;

const std::vector<std::string> kShapeNames = {"box", "plane", "cylinder", "cone", "sphere", "capsule", "rock"};

// Parts are small and many: fewer sides than the primitives of MeshRenderer,
// and fewer again for the plainer versions.
MeshData partMesh(const Model::Part& p, Model::Detail detail) {
  auto pick = [detail](int fine, int plain, int farOff) {
    return detail == Model::Detail::Fine ? fine : detail == Model::Detail::Plain ? plain : farOff;
  };
  bool far = detail == Model::Detail::Far;
  int sides = pick(12, 6, 5);
  switch (p.shape) {
    case Model::Shape::Box: return MeshData::box();
    case Model::Shape::Plane: return MeshData::plane();
    case Model::Shape::Cylinder: return MeshData::cylinder(sides, !far);
    case Model::Shape::Cone: return MeshData::cone(sides, !far);
    case Model::Shape::Sphere: return MeshData::sphere(pick(7, 4, 3), sides);
    case Model::Shape::Capsule: return MeshData::capsule(p.size.x > 0 ? p.size.y / p.size.x : 1, pick(4, 2, 1), sides);
    // A rock's lumps need more of its sides to keep their outline.
    case Model::Shape::Rock: return MeshData::rock(static_cast<uint32_t>(p.seed), pick(7, 5, 3), pick(10, 8, 6));
  }
  return {};
}

// The largest face of a part's box: how much of the model it can show.
float outline(Vec3 size) { return std::max({size.x * size.y, size.y * size.z, size.x * size.z}); }

}  // namespace

Model::Model(std::string name, std::vector<Part> parts) : Asset(std::move(name)), parts_(std::move(parts)) {
  for (const Part& p : parts_) {
    Vec3 h = p.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
      Vec3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
      bounds_.encapsulate(p.position + p.rotation * corner);
    }
  }
}

bool Model::parse(const Value& entry, const std::string& where, std::vector<Part>& out, std::string& error) {
  RecipeReader r(entry, where);
  std::vector<RecipeReader> parts = r.list("parts");
  if (r.ok() && parts.empty()) r.fail("needs a non-empty \"parts\" list");
  for (RecipeReader& pr : parts) {
    Part p;
    p.shape = static_cast<Shape>(pr.choice("shape", kShapeNames, 0));
    p.position = pr.vec3("position", {});
    p.rotation = pr.euler("rotation");
    p.size = pr.vec3("size", Vec3::one());
    p.color = pr.color("color", Color::white());
    p.seed = pr.integer("seed", 0);
    if (p.size.x < 0 || p.size.y < 0 || p.size.z < 0) pr.fail("\"size\" must not be negative");
    r.finish(pr);
    out.push_back(p);
  }
  if (!r.finish()) {
    error = r.error();
    return false;
  }
  return true;
}

std::vector<bool> Model::farParts() const {
  // Far off, the smallest parts (a trunk under its branches) come to under a
  // pixel; unless together they are much of the model (a wall of tyres).
  float largest = 0, total = 0, small = 0;
  for (const Part& p : parts_) largest = std::max(largest, outline(p.size)), total += outline(p.size);
  std::vector<bool> kept;
  for (const Part& p : parts_) {
    kept.push_back(outline(p.size) >= kFarSmallestPart * largest);
    if (!kept.back()) small += outline(p.size);
  }
  if (small > kFarSmallShare * total) kept.assign(parts_.size(), true);
  return kept;
}

MeshData Model::build(Detail detail) const {
  MeshData mesh;
  std::vector<bool> kept = detail == Detail::Far ? farParts() : std::vector<bool>(parts_.size(), true);
  for (size_t i = 0; i < parts_.size(); ++i) {
    const Part& p = parts_[i];
    if (!kept[i]) continue;
    // Capsules are built to their proportions; their size is then the diameter.
    Vec3 size = p.shape == Shape::Capsule ? Vec3{p.size.x, p.size.x, p.size.z} : p.size;
    mesh.append(partMesh(p, detail), p.position, p.rotation, size, p.color);
  }
  return mesh;
}

}  // namespace engine
