#pragma once
// A triangle mesh in memory: what the renderer uploads. Built from the
// primitive shapes below, from a model's parts, or by a component that makes
// its own (terrain). Units are metres; a unit shape spans -0.5..0.5.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Color color = Color::white();
  float mask = 0;  // weight of the material's overlay surface (road on terrain)
};

class MeshData {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from outside

  static MeshData box();
  static MeshData plane();  // 1 x 1 in x and z, facing +y
  // Axis y, diameter 1, height 1; `bottom`: with the disc that faces down.
  static MeshData cylinder(int segments = 24, bool bottom = true);
  static MeshData cone(int segments = 24, bool base = true);  // apex at +0.5 y
  static MeshData sphere(int rings = 12, int segments = 24);
  // Axis y, diameter 1, total height `height` (>= 1; the caps are half spheres).
  static MeshData capsule(float height, int rings = 6, int segments = 20);
  // A lumpy rock of about unit size; the same seed gives the same rock, in
  // fewer rings and segments the same shape plainer.
  static MeshData rock(uint32_t seed, int rings = 7, int segments = 10);

  // Adds `part` moved to `position`, turned by `rotation`, scaled by `size`
  // and tinted by `tint`.
  void append(const MeshData& part, Vec3 position, Quat rotation, Vec3 size, Color tint);
  // Smooth normals from the triangles (for grids whose heights were moved).
  void computeNormals();
  Bounds bounds() const;
  size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
