#pragma once
// A static mesh made of primitive parts, by name from content/assets/models*.json:
//
//   "prop/pine": {"parts": [
//     {"shape": "cylinder", "position": [0, 0.7, 0], "size": [0.3, 1.4, 0.3], "color": "#6b4a2b"},
//     {"shape": "cone", "position": [0, 2.2, 0], "rotation": [0, 0, 0], "size": [1.8, 2.4, 1.8], "color": "#2f6b34"},
//     {"shape": "rock", "seed": 4, "size": 0.8}]}
//
// Shapes: box, plane, cylinder, cone, sphere, capsule (size y is the whole
// height), rock (a lumpy stone of the given seed). Sizes are full extents in
// metres; colours tint the material's colour. The recipe is checked when the
// model is first named; the mesh is built only by the window's renderer.
#include <vector>

#include "engine/assets/MeshData.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"
#include "engine/scene/Asset.h"

namespace engine {

class Model : public Asset {
 public:
  static constexpr const char* kKind = "model";
  enum class Shape { Box, Plane, Cylinder, Cone, Sphere, Capsule, Rock };
  struct Part {
    Shape shape = Shape::Box;
    Vec3 position{};
    Quat rotation{};
    Vec3 size = Vec3::one();
    Color color = Color::white();
    int seed = 0;
  };

  Model(std::string name, std::vector<Part> parts);
  const char* kind() const override { return kKind; }
  const std::vector<Part>& parts() const { return parts_; }
  Bounds bounds() const { return bounds_; }
  // How much of the shape a mesh keeps: all of it near, fewer sides a few
  // dozen pixels tall, and far off (a dozen pixels) fewer again, without the
  // discs that face down (seen only from below, never at that size) and
  // without its smallest parts.
  enum class Detail { Fine, Plain, Far };
  MeshData build(Detail detail = Detail::Fine) const;

  // Reads a manifest entry; false with `error` naming the part at fault.
  static bool parse(const Value& entry, const std::string& where, std::vector<Part>& out, std::string& error);
  // The asset of a manifest entry; nullptr with `error` when it is bad.
  static std::unique_ptr<Asset> fromEntry(const std::string& name, const Value& entry, std::string& error);

 private:
  std::vector<bool> farParts() const;  // which parts the far version keeps
  std::vector<Part> parts_;
  Bounds bounds_;
};

}  // namespace engine
