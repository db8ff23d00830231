#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transcript.h"
#include "engine/terrain/GradientNoise.h"

TREKMOOR_REGISTER(engine::Terrain, "Terrain", t) {
  t.field("size", &engine::Terrain::size);
  t.field("cellSize", &engine::Terrain::cellSize);
  t.field("baseHeight", &engine::Terrain::baseHeight);
  t.field("waves", &engine::Terrain::waves);
  t.field("noiseAmplitude", &engine::Terrain::noiseAmplitude);
  t.field("noiseScale", &engine::Terrain::noiseScale);
  t.field("noiseOctaves", &engine::Terrain::noiseOctaves);
  t.field("seed", &engine::Terrain::seed);
  t.field("road", &engine::Terrain::road);
  t.field("roadWidth", &engine::Terrain::roadWidth);
  t.field("roadShoulder", &engine::Terrain::roadShoulder);
  t.field("roadSmoothing", &engine::Terrain::roadSmoothing);
}

namespace engine {

namespace {

constexpr int kMaxSamples = 4097;  // per axis; 4097^2 floats is 64 MB

int sampleCount(float extent, float cell) {
  long n = std::lround(extent / cell) + 1;
  return static_cast<int>(std::clamp(n, 2L, static_cast<long>(kMaxSamples)));
}

double smoothstep(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Distance from p to the segment a-b and the fraction along it of the nearest point.
double segmentDistance(double px, double pz, Vec2 a, Vec2 b, double& along) {
  double dx = b.x - a.x, dz = b.y - a.y;
  double len2 = dx * dx + dz * dz;
  along = len2 > 0 ? std::clamp(((px - a.x) * dx + (pz - a.y) * dz) / len2, 0.0, 1.0) : 0.0;
  double qx = a.x + dx * along - px, qz = a.y + dz * along - pz;
  return std::sqrt(qx * qx + qz * qz);
}

}  // namespace

std::string Terrain::where() const { return attached() ? gameObject().path() : std::string("(no object)"); }

const Terrain::Grid& Terrain::grid() const {
  if (built_) return grid_;
  built_ = true;
  Grid g;
  float cell = cellSize;
  if (!(cell > 0)) {
    Log::warning("Terrain on " + where() + ": cellSize must be above 0; using 1");
    cell = 1;
  }
  Vec2 extent = size;
  if (!(extent.x > 0) || !(extent.y > 0)) {
    Log::warning("Terrain on " + where() + ": size must be above 0 on both axes; using one cell");
    extent = {std::max(extent.x, cell), std::max(extent.y, cell)};
  }
  g.nx = sampleCount(extent.x, cell);
  g.nz = sampleCount(extent.y, cell);
  if (g.nx == kMaxSamples || g.nz == kMaxSamples)
    Log::warning("Terrain on " + where() + ": the grid is limited to " + std::to_string(kMaxSamples) +
                 " samples a side");
  g.stepX = extent.x / static_cast<float>(g.nx - 1);
  g.stepZ = extent.y / static_cast<float>(g.nz - 1);
  g.heights.resize(static_cast<size_t>(g.nx) * static_cast<size_t>(g.nz));
  g.road.assign(g.heights.size(), 0);
  GradientNoise noise(static_cast<uint32_t>(seed));
  double noiseStep = noiseScale > 0 ? 1.0 / noiseScale : 0.0;
  for (int j = 0; j < g.nz; ++j)
    for (int i = 0; i < g.nx; ++i) {
      double x = i * static_cast<double>(g.stepX), z = j * static_cast<double>(g.stepZ);
      double h = naturalHeight(x, z);
      if (noiseAmplitude != 0)
        h += noiseAmplitude * noise.fractal(x * noiseStep, z * noiseStep, std::max(1, noiseOctaves));
      g.heights[static_cast<size_t>(j * g.nx + i)] = static_cast<float>(h);
    }
  if (road.size() >= 2) levelRoad(g);
  auto [lo, hi] = std::minmax_element(g.heights.begin(), g.heights.end());
  g.minH = *lo;
  g.maxH = *hi;
  grid_ = std::move(g);
  return grid_;
}

double Terrain::naturalHeight(double x, double z) const {
  double h = baseHeight;
  for (const Vec3& w : waves) h += w.x * std::sin(w.y * x + w.z * z);
  return h;
}

void Terrain::levelRoad(Grid& g) const {
  const double cellX = g.stepX, cellZ = g.stepZ;
  auto natural = [&](double x, double z) {  // bilinear on the unlevelled grid
    double gx = std::clamp(x / cellX, 0.0, g.nx - 1.0), gz = std::clamp(z / cellZ, 0.0, g.nz - 1.0);
    int i = std::min(static_cast<int>(gx), g.nx - 2), j = std::min(static_cast<int>(gz), g.nz - 2);
    double fx = gx - i, fz = gz - j;
    auto at = [&](int a, int b) { return static_cast<double>(g.heights[static_cast<size_t>(b * g.nx + a)]); };
    return (at(i, j) * (1 - fx) + at(i + 1, j) * fx) * (1 - fz) +
           (at(i, j + 1) * (1 - fx) + at(i + 1, j + 1) * fx) * fz;
  };

  // The centre line's height, sampled every half metre and averaged.
  const double step = 0.5;
  std::vector<double> segStart{0};
  for (size_t k = 1; k < road.size(); ++k)
    segStart.push_back(segStart.back() + std::hypot(road[k].x - road[k - 1].x, road[k].y - road[k - 1].y));
  double total = segStart.back();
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
  long radius = std::lround(std::max(0.0f, roadSmoothing) / 2 / step);
  for (int pass = 0; pass < 2 && radius > 0; ++pass) {  // two box passes: a smooth, triangular average
    std::vector<double> out(n);
    for (size_t s = 0; s < n; ++s) {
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
  double half = roadWidth * 0.5, reach = half + std::max(0.0f, roadShoulder);
  std::vector<double> bestDist(g.heights.size(), std::numeric_limits<double>::infinity()), bestAt(g.heights.size(), 0);
  for (size_t k = 0; k + 1 < road.size(); ++k) {
    Vec2 a = road[k], b = road[k + 1];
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
        if (d < bestDist[idx]) {
          bestDist[idx] = d;
          bestAt[idx] = segStart[k] + along * len;
        }
      }
  }
  for (size_t idx = 0; idx < g.heights.size(); ++idx) {
    double d = bestDist[idx];
    if (d >= reach) continue;
    double blend = d <= half ? 1.0 : smoothstep(1 - (d - half) / (reach - half));
    double h = g.heights[idx];
    g.heights[idx] = static_cast<float>(h + (profileAt(bestAt[idx]) - h) * blend);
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
  return normalize(Vec3{-dx, 2 * e, -dz});
}

float Terrain::roadDistance(float localX, float localZ) const {
  double best = std::numeric_limits<double>::infinity(), along = 0;
  for (size_t k = 0; k + 1 < road.size(); ++k)
    best = std::min(best, segmentDistance(localX, localZ, road[k], road[k + 1], along));
  return static_cast<float>(best);
}

bool Terrain::onRoad(float worldX, float worldZ) const {
  if (road.size() < 2) return false;
  Vec3 c = corner();
  return roadDistance(worldX - c.x, worldZ - c.z) <= roadWidth * 0.5f;
}

void Terrain::rebuild() {
  built_ = false;
  grid_ = Grid{};
}

}  // namespace engine
