#pragma once
// Generated ground: a grid of heights over a rectangle of the x-z plane that
// starts at the object's position (its corner) and runs along +x and +z.
// The object is neither rotated nor scaled. Content sets the parameters:
//
//   size           [x, z] metres covered by the grid
//   cellSize       metres between neighbouring samples; the grid has
//                  round(size / cellSize) + 1 samples along each axis and
//                  spans exactly size
//   baseHeight     metres added everywhere
//   waves          [[amplitude, kx, kz], ...]: each adds amplitude * sin(kx x + kz z),
//                  x and z in metres from the corner, k in radians per metre
//   noiseAmplitude metres of smooth seeded noise (0: none)
//   noiseScale     metres between the noise's hills
//   noiseOctaves   layers of finer noise, each half as high
//   seed           seed of the noise
//   road           [[x, z], ...]: a polyline in metres from the corner
//   roadWidth      width of the road's flat surface
//   roadShoulder   metres beyond the road's edge over which the ground blends back
//   roadSmoothing  metres over which the road's height along its length is averaged
//   rimWidth       metres along every edge over which the ground rises (0: no rim)
//   rimHeight      metres the ground rises there, to a bank at the very edge
//
// Along the road the ground is levelled across its width to the smoothed
// height of its centre line, and the samples on it are marked as road. The
// heights are made once, on first use; code that changes the parameters
// calls rebuild(). TerrainCollider turns the grid into ground; a
// MeshRenderer of shape Mesh on the same object draws it, the road strip as
// the material's overlay surface, tinted where a GroundSurfaces on the same
// object says. Texture coordinates run 0 to 1 across the
// grid, as on a Plane, so the material's textureScale is the number of
// repeats; the road uses the same ones.
#include <vector>

#include "engine/assets/HeightField.h"
#include "engine/assets/MeshSource.h"
#include "engine/scene/Reflection.h"

namespace engine {

struct MeshVertex;
class GroundSurfaces;

class Terrain : public Component, public MeshSource, public HeightField {
  TREKMOOR_REFLECT(Terrain)
 public:
  Vec2 size{200, 200};
  float cellSize = 2;
  float baseHeight = 0;
  std::vector<Vec3> waves;
  float noiseAmplitude = 0;
  float noiseScale = 40;
  int32_t noiseOctaves = 3;
  int32_t seed = 1;
  std::vector<Vec2> road;
  float roadWidth = 8;
  float roadShoulder = 6;
  float roadSmoothing = 30;
  float rimWidth = 0;
  float rimHeight = 0;

  // Why a grid of this size and cell cannot be made ("" when it can): both
  // above 0, and at most kMaxSamples samples a side. Course builders refuse
  // such ground; a Terrain given one warns and clamps.
  static constexpr int kMaxSamples = 4097;  // per axis; 4097^2 floats is 64 MB
  static std::string gridFault(Vec2 size, float cellSize);

  // World height of the ground under a world point (between samples the
  // heights are blended; outside the grid the nearest edge holds).
  float heightAt(float worldX, float worldZ) const;
  // The same from the corner's frame: x and z in metres from the corner, the
  // height above the object. Works on a Terrain outside any scene too, so
  // tools can measure ground that is not built yet.
  float localHeightAt(float x, float z) const;
  Vec3 normalAt(float worldX, float worldZ) const;
  // Whether a world point lies on the road's flat surface.
  bool onRoad(float worldX, float worldZ) const;

  // The grid, for the collider and the renderer. Heights are relative to
  // the object's y; sample (i, j) lies at corner + (i * spacingX(), 0, j * spacingZ()).
  int samplesX() const override;
  int samplesZ() const override;
  // Metres between samples: cellSize, stretched so the grid ends exactly at size.
  float spacingX() const override;
  float spacingZ() const override;
  float sampleHeight(int i, int j) const;
  bool roadSample(int i, int j) const;
  const std::vector<float>& heights() const override;  // row by row: index j * samplesX() + i
  float minHeight() const override;
  float maxHeight() const override;
  Vec3 corner() const { return transform().position(); }

  void rebuild();

  // Drawn in squares of kPieceCells cells; coarser levels hide the seams to
  // their finer neighbours behind skirts hanging down from the edges.
  static constexpr int kPieceCells = 24;
  int meshPieces() const override;
  Bounds pieceBounds(int piece) const override;
  void buildPiece(int piece, int detail, MeshData& out) const override;
  uint64_t meshRevision() const override { return revision_; }
  Bounds meshBounds() const override;

 private:
  struct Grid {
    int nx = 0, nz = 0;
    float stepX = 1, stepZ = 1;
    std::vector<float> heights;
    std::vector<uint8_t> road;
    float minH = 0, maxH = 0;
  };
  const Grid& grid() const;
  std::string where() const;                       // for warnings
  double naturalHeight(double x, double z) const;  // without the road
  void levelRoad(Grid& g) const;
  float roadDistance(float localX, float localZ) const;
  struct PieceRange {
    int i0, i1, j0, j1;  // samples, both ends included
  };
  PieceRange pieceRange(int piece) const;
  static int piecesAlong(int samples);
  float skirtDrop(int detail) const;
  MeshVertex vertexAt(int i, int j, const GroundSurfaces* surfaces) const;

  mutable Grid grid_;
  mutable bool built_ = false;
  uint64_t revision_ = 1;
};

}  // namespace engine
