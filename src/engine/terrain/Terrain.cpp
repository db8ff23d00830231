/*
 * Turns the terrain's settings into a height grid and serves heights, normals and mesh pieces from
 * it. The grid is built on first use: waves, noise and rim are summed per sample, then the road is
 * levelled into the result. Later reads share that cached grid until rebuild() drops it, so
 * changed settings show only after that call. Road distances and the mesh's road mask come from
 * the road's points, not from the grid's road flags.
 */
#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/MeshData.h"
#include "engine/core/Transcript.h"
#include "engine/terrain/GradientNoise.h"
#include "engine/terrain/GroundSurfaces.h"

TREKMOOR_REGISTER(engine::Terrain, "Terrain", t) {
  t.FIELD(size);
  t.FIELD(cellSize);
  t.FIELD(baseHeight);
  t.FIELD(waves);
  t.FIELD(noiseAmplitude);
  t.FIELD(noiseScale);
  t.FIELD(noiseOctaves);
  t.FIELD(seed);
  t.FIELD(road);
  t.FIELD(roadWidth);
  t.FIELD(roadShoulder);
  t.FIELD(roadSmoothing);
  t.FIELD(rimWidth);
  t.FIELD(rimHeight);
}

namespace engine {

namespace {

constexpr int kMaxSamples = Terrain::kMaxSamples;

// Counts samples, one more than cells: 100 m at a 3 m cell gives 33 cells and 34 samples. The
// clamp comes before the cast so that a huge extent cannot overflow int, and at least one cell
// remains.
int sampleCount(float extent, float cell) {
  double n = std::round(static_cast<double>(extent) / cell) + 1;
  return static_cast<int>(std::clamp(n, 2.0, static_cast<double>(kMaxSamples)));
}

double smoothstep(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Distance from p to the segment a-b and the fraction along it of the nearest point.
double segmentDistance(double px, double pz, Vec2 a, Vec2 b, double& along) {
  double dx = b.x - a.x, dz = b.y - a.y;
  double len2 = dx * dx + dz * dz;
  // A segment of zero length would divide by zero; it is treated as the point a.
  along = len2 > 0 ? std::clamp(((px - a.x) * dx + (pz - a.y) * dz) / len2, 0.0, 1.0) : 0.0;
  double qx = a.x + dx * along - px, qz = a.y + dz * along - pz;
  return std::sqrt(qx * qx + qz * qz);
}

}  // namespace

std::string Terrain::where() const {
  return attached() ? gameObject().path() : std::string("(no object)");
}

// Builds once and then returns the cached grid. The accessors go through here, so whichever is
// called first pays for the build.
const Terrain::Grid& Terrain::grid() const {
  if (built_) return grid_;
  built_ = true;
  Grid g;
  float cell = cellSize;
  // Written as a negated test so that NaN is caught as well as zero and negative values.
  if (!(cell > 0)) {
    Log::warning("Terrain on " + where() + ": cellSize must be above 0; using 1");
    cell = 1;
  }
  Vec2 extent = size;
  if (!(extent.x > 0) || !(extent.y > 0)) {
    Log::warning("Terrain on " + where() + ": size must be above 0 on both axes; using one cell");
    // Only an axis shorter than one cell is raised: size (0, 50) with a cell of 2 becomes (2, 50).
    extent = {std::max(extent.x, cell), std::max(extent.y, cell)};
  }
  g.nx = sampleCount(extent.x, cell);
  g.nz = sampleCount(extent.y, cell);
  if (g.nx == kMaxSamples || g.nz == kMaxSamples)
    Log::warning("Terrain on " + where() + ": the grid is limited to " + std::to_string(kMaxSamples) +
                 " samples a side");
  // The spacing is refitted so that the last sample falls on the far edge. 100 m over 33 cells
  // gives about 3.03 m rather than the 3 m asked for.
  g.stepX = extent.x / static_cast<float>(g.nx - 1);
  g.stepZ = extent.y / static_cast<float>(g.nz - 1);
  g.heights.resize(static_cast<size_t>(g.nx) * static_cast<size_t>(g.nz));
  g.road.assign(g.heights.size(), 0);
  GradientNoise noise(static_cast<uint32_t>(seed));
  // A noiseScale of 0 or less makes every sample read the same noise point, so the noise only
  // shifts the whole ground by a constant.
  double noiseStep = noiseScale > 0 ? 1.0 / noiseScale : 0.0;
  for (int j = 0; j < g.nz; ++j)
    for (int i = 0; i < g.nx; ++i) {
      double x = i * static_cast<double>(g.stepX), z = j * static_cast<double>(g.stepZ);
      double h = naturalHeight(x, z);
      if (noiseAmplitude != 0)
        h += noiseAmplitude * noise.fractal(x * noiseStep, z * noiseStep, std::max(1, noiseOctaves));
      if (rimWidth > 0) {
        // A smooth bank up to the edge, steepest half way.
        double edge = std::min({x, z, extent.x - x, extent.y - z});
        // With rimWidth 20, a sample 5 m from the nearest edge has f = 0.75 and gains about 0.84
        // of rimHeight.
        double f = std::clamp(1 - edge / rimWidth, 0.0, 1.0);
        h += rimHeight * f * f * (3 - 2 * f);
      }
      g.heights[static_cast<size_t>(j * g.nx + i)] = static_cast<float>(h);
    }
  if (road.size() >= 2) {
    // A road far off the grid would be levelled over its whole length: refuse it instead.
    auto onGrid = [&](Vec2 p) {
      // Points may lie up to one cell outside the ground, so a road can run right over the edge.
      return p.x >= -g.stepX && p.y >= -g.stepZ && p.x <= extent.x + g.stepX && p.y <= extent.y + g.stepZ;
    };
    // Levelling must come after the loop above because it reads the finished natural heights, and
    // before the minimum and maximum are taken below.
    if (std::all_of(road.begin(), road.end(), onGrid)) levelRoad(g);
    else Log::warning("Terrain on " + where() + ": the road leaves the ground; it is not levelled");
  }
  auto [lo, hi] = std::minmax_element(g.heights.begin(), g.heights.end());
  g.minH = *lo;
  g.maxH = *hi;
  grid_ = std::move(g);
  return grid_;
}

// Tells a caller beforehand what grid() would otherwise replace or limit with a warning. An empty
// result means that the size fits.
std::string Terrain::gridFault(Vec2 size, float cellSize) {
  if (!(cellSize > 0) || !(size.x > 0) || !(size.y > 0)) return "size and cellSize must be above 0";
  double most = (kMaxSamples - 1) * static_cast<double>(cellSize);
  if (size.x > most || size.y > most)
    return "the ground is at most " + std::to_string(kMaxSamples - 1) + " cells a side (" + formatNumber(most) +
           " m at this cellSize)";
  return {};
}

double Terrain::naturalHeight(double x, double z) const {
  double h = baseHeight;
  // Each wave holds its amplitude in x and its radians per metre along the ground's x and z axes
  // in y and z.
  for (const Vec3& w : waves) h += w.x * std::sin(w.y * x + w.z * z);
  return h;
}

// Takes the ground's height along the centre line, smooths that profile, finds the nearest line
// point for each sample in reach, and only then writes heights. Keeping the writes last means that
// the profile is read from unlevelled ground and that no sample is levelled twice where segments
// overlap.
void Terrain::levelRoad(Grid& g) const {
  const double cellX = g.stepX, cellZ = g.stepZ;
  auto natural = [&](double x, double z) {  // bilinear on the unlevelled grid
    double gx = std::clamp(x / cellX, 0.0, g.nx - 1.0), gz = std::clamp(z / cellZ, 0.0, g.nz - 1.0);
    // Stopping at the last cell keeps i + 1 on the grid. With 5 samples, the far edge has gx = 4,
    // i = 3 and fx = 1, which reads sample 4.
    int i = std::min(static_cast<int>(gx), g.nx - 2), j = std::min(static_cast<int>(gz), g.nz - 2);
    double fx = gx - i, fz = gz - j;
    auto at = [&](int a, int b) { return static_cast<double>(g.heights[static_cast<size_t>(b * g.nx + a)]); };
    return (at(i, j) * (1 - fx) + at(i + 1, j) * fx) * (1 - fz) +
           (at(i, j + 1) * (1 - fx) + at(i + 1, j + 1) * fx) * fz;
  };

  // The centre line's height, sampled every half metre and averaged.
  const double step = 0.5;
  // Distance along the road at which each point lies: points (0,0), (3,4), (3,10) give 0, 5, 11.
  std::vector<double> segStart{0};
  for (size_t k = 1; k < road.size(); ++k)
    segStart.push_back(segStart.back() + std::hypot(road[k].x - road[k - 1].x, road[k].y - road[k - 1].y));
  double total = segStart.back();
  // The extra samples cover the road's end and guarantee two entries even for a road of no length,
  // which profileAt needs. A length of 11 m gives 24 samples, the last held at 11 m.
  size_t n = static_cast<size_t>(total / step) + 2;
  std::vector<double> profile(n);
  size_t seg = 0;
  for (size_t s = 0; s < n; ++s) {
    double at = std::min(s * step, total);
    while (seg + 2 < road.size() && segStart[seg + 1] < at) ++seg;
    double len = segStart[seg + 1] - segStart[seg];
    double f = len > 0 ? (at - segStart[seg]) / len : 0;
    profile[s] =
        natural(road[seg].x + (road[seg + 1].x - road[seg].x) * f, road[seg].y + (road[seg + 1].y - road[seg].y) * f);
  }
  // Half the smoothing length, counted in samples: 20 m gives 20 samples to each side. The limit
  // to the road's length bounds the window.
  long radius = std::lround(std::clamp<double>(roadSmoothing, 0.0, total) / 2 / step);
  for (int pass = 0; pass < 2 && radius > 0; ++pass) {  // two box passes: a smooth, triangular average
    std::vector<double> out(n);
    for (size_t s = 0; s < n; ++s) {
      // The window is cut short at the road's ends and the sum divided by the actual count, so the
      // end heights are not dragged towards zero.
      long from = std::max(0L, static_cast<long>(s) - radius),
           to = std::min(static_cast<long>(n) - 1, static_cast<long>(s) + radius);
      double sum = 0;
      for (long k = from; k <= to; ++k) sum += profile[static_cast<size_t>(k)];
      out[s] = sum / static_cast<double>(to - from + 1);
    }
    profile.swap(out);
  }
  auto profileAt = [&](double at) {
    double p = std::clamp(at / step, 0.0, n - 1.0);
    size_t k = std::min(static_cast<size_t>(p), n - 2);
    return profile[k] + (profile[k + 1] - profile[k]) * (p - static_cast<double>(k));
  };

  // Nearest centre-line point of every sample within reach of the road.
  double diagonal = std::hypot(g.stepX * (g.nx - 1), g.stepZ * (g.nz - 1));
  // Capping width and shoulder at the grid's diagonal bounds reach, and with it the index ranges
  // computed below, however large the settings are.
  double half = std::min<double>(roadWidth * 0.5, diagonal),
         reach = half + std::min<double>(std::max(0.0f, roadShoulder), diagonal);
  std::vector<double> bestDist(g.heights.size(), std::numeric_limits<double>::infinity()), bestAt(g.heights.size(), 0);
  for (size_t k = 0; k + 1 < road.size(); ++k) {
    Vec2 a = road[k], b = road[k + 1];
    // Only the samples in the segment's bounding box, widened by reach and clipped to the grid,
    // are measured.
    int i0 = std::max(0, static_cast<int>(std::floor((std::min(a.x, b.x) - reach) / cellX)));
    int i1 = std::min(g.nx - 1, static_cast<int>(std::ceil((std::max(a.x, b.x) + reach) / cellX)));
    int j0 = std::max(0, static_cast<int>(std::floor((std::min(a.y, b.y) - reach) / cellZ)));
    int j1 = std::min(g.nz - 1, static_cast<int>(std::ceil((std::max(a.y, b.y) + reach) / cellZ)));
    double len = segStart[k + 1] - segStart[k];
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) {
        double along = 0;
        double d = segmentDistance(i * cellX, j * cellZ, a, b, along);
        auto idx = static_cast<size_t>(j * g.nx + i);
        // The nearest segment wins, and on a tie the earlier one stays.
        if (d < bestDist[idx]) {
          bestDist[idx] = d;
          bestAt[idx] = segStart[k] + along * len;
        }
      }
  }
  for (size_t idx = 0; idx < g.heights.size(); ++idx) {
    double d = bestDist[idx];
    if (d >= reach) continue;
    // Full levelling on the strip, easing out over the shoulder: with half 3 and reach 7, a sample
    // at 5 m is blended by 0.5. Without a shoulder reach equals half, and the test above has
    // already skipped anything that would divide by zero.
    double blend = d <= half ? 1.0 : smoothstep(1 - (d - half) / (reach - half));
    double h = g.heights[idx];
    g.heights[idx] = static_cast<float>(h + (profileAt(bestAt[idx]) - h) * blend);
    // Shoulder samples are reshaped but not marked as road.
    if (d <= half) g.road[idx] = 1;
  }
}

int Terrain::samplesX() const {
  return grid().nx;
}
int Terrain::samplesZ() const {
  return grid().nz;
}
float Terrain::spacingX() const {
  return grid().stepX;
}
float Terrain::spacingZ() const {
  return grid().stepZ;
}
const std::vector<float>& Terrain::heights() const {
  return grid().heights;
}
float Terrain::minHeight() const {
  return grid().minH;
}
float Terrain::maxHeight() const {
  return grid().maxH;
}

// Indices outside the grid read the nearest edge sample, which lets vertexAt ask for neighbours
// beyond the border.
float Terrain::sampleHeight(int i, int j) const {
  const Grid& g = grid();
  i = std::clamp(i, 0, g.nx - 1);
  j = std::clamp(j, 0, g.nz - 1);
  return g.heights[static_cast<size_t>(j * g.nx + i)];
}

bool Terrain::roadSample(int i, int j) const {
  const Grid& g = grid();
  if (i < 0 || j < 0 || i >= g.nx || j >= g.nz) return false;
  return g.road[static_cast<size_t>(j * g.nx + i)] != 0;
}

float Terrain::heightAt(float worldX, float worldZ) const {
  Vec3 c = corner();
  return c.y + localHeightAt(worldX - c.x, worldZ - c.z);
}

float Terrain::localHeightAt(float x, float z) const {
  const Grid& g = grid();
  // Tested before the casts below, since converting NaN to int is undefined. Finite points off the
  // ground get the height of the nearest edge.
  if (!std::isfinite(x) || !std::isfinite(z)) return 0;
  float gx = std::clamp(x / g.stepX, 0.0f, g.nx - 1.0f);
  float gz = std::clamp(z / g.stepZ, 0.0f, g.nz - 1.0f);
  int i = std::min(static_cast<int>(gx), g.nx - 2), j = std::min(static_cast<int>(gz), g.nz - 2);
  float fx = gx - static_cast<float>(i), fz = gz - static_cast<float>(j);
  auto at = [&](int a, int b) { return g.heights[static_cast<size_t>(b * g.nx + a)]; };
  float near = at(i, j) * (1 - fx) + at(i + 1, j) * fx;
  float far = at(i, j + 1) * (1 - fx) + at(i + 1, j + 1) * fx;
  return near * (1 - fz) + far * fz;
}

Vec3 Terrain::normalAt(float worldX, float worldZ) const {
  const Grid& g = grid();
  float e = g.stepX;
  float dx = heightAt(worldX + e, worldZ) - heightAt(worldX - e, worldZ);
  float dz = heightAt(worldX, worldZ + e) - heightAt(worldX, worldZ - e);
  // The height differences span 2 * e metres, so using 2 * e as the upward part gives the slope
  // without a division.
  return normalize(Vec3{-dx, 2 * e, -dz});
}

// Infinity when the road has fewer than two points, as there is no segment to measure.
float Terrain::roadDistance(float localX, float localZ) const {
  double best = std::numeric_limits<double>::infinity(), along = 0;
  for (size_t k = 0; k + 1 < road.size(); ++k)
    best = std::min(best, segmentDistance(localX, localZ, road[k], road[k + 1], along));
  return static_cast<float>(best);
}

// Measures against the exact line, so the answer can differ from roadSample(), which knows only
// the grid's samples.
bool Terrain::onRoad(float worldX, float worldZ) const {
  if (road.size() < 2) return false;
  Vec3 c = corner();
  return roadDistance(worldX - c.x, worldZ - c.z) <= roadWidth * 0.5f;
}

// The next read builds the grid anew. A reference kept from heights() refers to the emptied list
// until then, and the raised revision marks the change.
void Terrain::rebuild() {
  built_ = false;
  grid_ = Grid{};
  ++revision_;
}

// Covers the ground surface alone; the skirts below it count only in pieceBounds().
Bounds Terrain::meshBounds() const {
  const Grid& g = grid();
  Bounds b;
  b.encapsulate({0, g.minH, 0});
  b.encapsulate({static_cast<float>(g.nx - 1) * g.stepX, g.maxH, static_cast<float>(g.nz - 1) * g.stepZ});
  return b;
}

float Terrain::skirtDrop(int detail) const {
  const Grid& g = grid();
  // Two cells of the given level: at detail 2 with 1 m spacing the drop is 2 * 4 * 1 = 8 m.
  return 2.0f * static_cast<float>(1 << detail) * std::max(g.stepX, g.stepZ);
}

int Terrain::piecesAlong(int samples) {
  // Rounds the cell count (samples - 1) up to whole pieces: kPieceCells + 1 samples still fit one
  // piece, and one sample more starts a second.
  return std::max(1, (samples - 2) / kPieceCells + 1);
}

int Terrain::meshPieces() const {
  const Grid& g = grid();
  return piecesAlong(g.nx) * piecesAlong(g.nz);
}

// Pieces are numbered row by row along x. The end indices are inclusive, so neighbours share their
// border samples and meet without a gap.
Terrain::PieceRange Terrain::pieceRange(int piece) const {
  const Grid& g = grid();
  int across = piecesAlong(g.nx);
  int pi = piece % across, pj = piece / across;
  return {pi * kPieceCells, std::min(g.nx - 1, (pi + 1) * kPieceCells), pj * kPieceCells,
          std::min(g.nz - 1, (pj + 1) * kPieceCells)};
}

Bounds Terrain::pieceBounds(int piece) const {
  const Grid& g = grid();
  PieceRange r = pieceRange(piece);
  Bounds b;
  for (int j = r.j0; j <= r.j1; ++j)
    for (int i = r.i0; i <= r.i1; ++i)
      b.encapsulate({static_cast<float>(i) * g.stepX, sampleHeight(i, j), static_cast<float>(j) * g.stepZ});
  // Extends the box down by the deepest skirt, so the same bounds hold at each detail level.
  b.encapsulate({b.min.x, b.min.y - skirtDrop(kDetailLevels - 1), b.min.z});
  return b;
}

MeshVertex Terrain::vertexAt(int i, int j, const GroundSurfaces* surfaces) const {
  const Grid& g = grid();
  // The road's surface fades out over a metre past its edge, so its border
  // does not follow the grid's steps.
  constexpr float kEdgeBlend = 1.0f;
  float x = static_cast<float>(i) * g.stepX, z = static_cast<float>(j) * g.stepZ;
  MeshVertex v;
  v.position = {x, sampleHeight(i, j), z};
  // From the neighbours' heights (the grid's own slopes).
  float dx = sampleHeight(i + 1, j) - sampleHeight(i - 1, j), dz = sampleHeight(i, j + 1) - sampleHeight(i, j - 1);
  v.normal = normalize(Vec3{-dx / (2 * g.stepX), 1, -dz / (2 * g.stepZ)});
  // Texture coordinates run from 0 to 1 over the whole ground, not per piece, so they continue
  // across piece borders.
  v.uv = {x / (static_cast<float>(g.nx - 1) * g.stepX), z / (static_cast<float>(g.nz - 1) * g.stepZ)};
  if (road.size() >= 2)
    v.mask = std::clamp((roadWidth * 0.5f + kEdgeBlend - roadDistance(x, z)) / (2 * kEdgeBlend), 0.0f, 1.0f);
  if (surfaces) v.color = surfaces->tintAt(x, z);
  return v;
}

// Fills out with one piece in the terrain's local coordinates, replacing its former contents.
// Indices count from this piece's first vertex.
void Terrain::buildPiece(int piece, int detail, MeshData& out) const {
  PieceRange r = pieceRange(piece);
  detail = std::clamp(detail, 0, kDetailLevels - 1);
  int step = 1 << detail;
  // Samples of this level: every step-th, and always the last so that
  // neighbouring pieces meet.
  auto samples = [step](int from, int to) {
    std::vector<int> out;
    // Stopping before the end keeps the last sample from appearing twice: 0 to 10 at step 4 gives
    // 0, 4, 8, 10.
    for (int k = from; k < to; k += step) out.push_back(k);
    out.push_back(to);
    return out;
  };
  std::vector<int> is = samples(r.i0, r.i1), js = samples(r.j0, r.j1);
  // Areas of other ground (mud, gravel, a pond's edge) tint the texture.
  const GroundSurfaces* surfaces = attached() ? gameObject().getComponent<GroundSurfaces>() : nullptr;
  auto w = static_cast<uint32_t>(is.size());
  out.vertices.clear();
  out.indices.clear();
  for (int j : js)
    for (int i : is) out.vertices.push_back(vertexAt(i, j, surfaces));
  auto quad = [&out](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    out.indices.insert(out.indices.end(), {a, b, c, a, c, d});  // counter-clockwise from above: a b c d
  };
  // Row y + 1 lies at greater z and comes first to get that winding: for w = 3 the first quad is
  // 3, 4, 1, 0.
  for (uint32_t y = 0; y + 1 < js.size(); ++y)
    for (uint32_t x = 0; x + 1 < w; ++x) quad((y + 1) * w + x, (y + 1) * w + x + 1, y * w + x + 1, y * w + x);
  // The finest level needs no skirt of its own, because a coarser neighbour brings one.
  if (step == 1) return;
  // Skirts: each edge again, lowered, joined to the edge so that no gap to
  // a finer neighbour shows the sky.
  float drop = skirtDrop(detail);
  auto skirt = [&](std::vector<uint32_t> edge) {
    // Lowered vertices are appended in edge order, so base + k lies straight below edge[k]. They
    // keep the edge's normal, mask and colour, so the skirt matches the ground above it.
    auto base = static_cast<uint32_t>(out.vertices.size());
    for (uint32_t e : edge) {
      MeshVertex v = out.vertices[e];
      v.position.y -= drop;
      out.vertices.push_back(v);
    }
    for (uint32_t k = 0; k + 1 < edge.size(); ++k) {
      // Both windings: the renderer culls back faces, and a skirt is seen from either side.
      quad(edge[k], edge[k + 1], base + k + 1, base + k);
      quad(base + k, base + k + 1, edge[k + 1], edge[k]);
    }
  };
  // South is the row of lowest z and west the column of lowest x. The lists index surface
  // vertices, which stay in place while skirts are appended.
  std::vector<uint32_t> south, north, west, east;
  for (uint32_t x = 0; x < w; ++x) south.push_back(x), north.push_back((static_cast<uint32_t>(js.size()) - 1) * w + x);
  for (uint32_t y = 0; y < js.size(); ++y) west.push_back(y * w), east.push_back(y * w + w - 1);
  for (auto& edge : {south, north, west, east}) skirt(edge);
}

}  // namespace engine
