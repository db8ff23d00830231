/*
 * Builds primitive shapes as indexed triangle lists, and joins and reshapes such lists. Round
 * shapes are stacks of vertex rings: a caller notes the vertex count before adding a ring, and
 * joinRings later uses those numbers to stitch two rings together. A rock starts as a sphere whose
 * vertices are pushed about, after which its normals must be worked out again. Larger meshes come
 * from append, which copies a transformed part behind what is already there.
 */
#include "engine/assets/MeshData.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine {

namespace {

// The corners must run counter-clockwise as seen from the side n points to, since both triangles
// (a, b, c and a, c, d) take their winding from that order. The four vertices are new for each
// quad, so neighbouring faces keep their own flat normals.
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 1}});
  m.vertices.push_back({b, n, {1, 1}});
  m.vertices.push_back({c, n, {1, 0}});
  m.vertices.push_back({d, n, {0, 0}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A ring of `segments` + 1 vertices (the seam is doubled for the texture).
void addRing(MeshData& m, int segments, float y, float radius, float v, float normalY) {
  for (int s = 0; s <= segments; ++s) {
    // The last step lands on the angle of the first but with u = 1. With 4 segments, five vertices
    // carry u = 0, 0.25, 0.5, 0.75 and 1, so the texture does not run backwards across the last
    // segment.
    float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    float c = std::cos(a), sn = std::sin(a);
    Vec3 n = normalize(Vec3{c, normalY, sn});
    m.vertices.push_back({{radius * c, y, radius * sn}, n, {static_cast<float>(s) / static_cast<float>(segments), v}});
  }
}

// A ring drawn in to a point (a cone's apex, a sphere's pole) makes half of
// each segment's quad a triangle of no area: those are left out.
void joinRings(MeshData& m, uint32_t lower, uint32_t upper, int segments) {
  // Looking at the first two vertices is enough, because a ring has one radius throughout: if they
  // coincide, so do the others.
  auto point = [&m](uint32_t ring) {
    Vec3 d = m.vertices[ring + 1].position - m.vertices[ring].position;
    return dot(d, d) < 1e-10f;
  };
  bool lowerPoint = point(lower), upperPoint = point(upper);
  for (int s = 0; s < segments; ++s) {
    auto i = static_cast<uint32_t>(s);
    // The ring passed as lower must be the one with the smaller y. Swapping the two turns the
    // triangles inside out.
    if (!lowerPoint) m.indices.insert(m.indices.end(), {lower + i, upper + i, lower + i + 1});
    if (!upperPoint) m.indices.insert(m.indices.end(), {lower + i + 1, upper + i, upper + i + 1});
  }
}

// The rim gets its own vertices instead of reusing a wall's ring, so the edge between wall and
// disc stays sharp in the shading.
void addDisc(MeshData& m, int segments, float y, float radius, bool up) {
  auto center = static_cast<uint32_t>(m.vertices.size());
  Vec3 n{0, up ? 1.0f : -1.0f, 0};
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n,
                          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (int s = 0; s < segments; ++s) {
    auto i = static_cast<uint32_t>(s);
    // Rim vertices start at center + 1. Their angle runs from +x towards +z, which is clockwise
    // seen from above, so the upward disc takes them in reverse.
    if (up) m.indices.insert(m.indices.end(), {center, center + i + 2, center + i + 1});
    else m.indices.insert(m.indices.end(), {center, center + i + 1, center + i + 2});
  }
}

// Half sphere rings from the equator (y0) towards a pole.
void addCap(MeshData& m, int rings, int segments, float y0, float radius, bool top) {
  auto previous = static_cast<uint32_t>(m.vertices.size());
  addRing(m, segments, y0, radius, top ? 0.75f : 0.25f, 0);
  for (int r = 1; r <= rings; ++r) {
    // With 6 rings, r = 3 gives 45 degrees and a ring radius of 0.707 of the full one; r = rings
    // reaches the pole, where the ring shrinks to a point.
    float phi = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings);
    float y = (top ? 1.0f : -1.0f) * std::sin(phi);
    float ringRadius = std::cos(phi);
    auto current = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 n{ringRadius * std::cos(a), y, ringRadius * std::sin(a)};
      m.vertices.push_back({{n.x * radius, y0 + n.y * radius, n.z * radius}, n,
                            {static_cast<float>(s) / static_cast<float>(segments), 0.5f + 0.5f * y}});
    }
    // For the bottom cap each new ring lies below the previous one, so the arguments change places
    // to keep the faces outward.
    if (top) joinRings(m, previous, current, segments);
    else joinRings(m, current, previous, segments);
    previous = current;
  }
}

// Mixes the bits so that neighbouring inputs give unrelated outputs. Each step can be undone, so
// two different inputs never give the same result.
uint32_t hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

}  // namespace

MeshData MeshData::box() {
  MeshData m;
  const float h = 0.5f;
  addQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  addQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  addQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  addQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  addQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  return m;
}

MeshData MeshData::plane() {
  MeshData m;
  addQuad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
  return m;
}

// With 24 segments the wall has 50 vertices and each disc 26, which makes 102 vertices and 96
// triangles when both discs are present.
MeshData MeshData::cylinder(int segments, bool bottom) {
  MeshData m;
  auto lower = static_cast<uint32_t>(m.vertices.size());
  addRing(m, segments, -0.5f, 0.5f, 0, 0);
  auto upper = static_cast<uint32_t>(m.vertices.size());
  addRing(m, segments, 0.5f, 0.5f, 1, 0);
  joinRings(m, lower, upper, segments);
  addDisc(m, segments, 0.5f, 0.5f, true);
  if (bottom) addDisc(m, segments, -0.5f, 0.5f, false);
  return m;
}

MeshData MeshData::cone(int segments, bool base) {
  MeshData m;
  // Side normals lean up by the slope (radius 0.5 over height 1).
  auto lower = static_cast<uint32_t>(m.vertices.size());
  addRing(m, segments, -0.5f, 0.5f, 0, 0.5f);
  auto upper = static_cast<uint32_t>(m.vertices.size());
  // The apex is a full ring of radius 0: its vertices share a place but each has the normal of its
  // own direction, which keeps the side smoothly shaded up to the tip.
  addRing(m, segments, 0.5f, 0.0f, 1, 0.5f);
  joinRings(m, lower, upper, segments);
  if (base) addDisc(m, segments, -0.5f, 0.5f, false);
  return m;
}

MeshData MeshData::sphere(int rings, int segments) {
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    // phi runs from -90 to 90 degrees, so the rings come bottom first, in the order joinRings
    // needs below.
    float phi = kPi * static_cast<float>(r) / static_cast<float>(rings) - 0.5f * kPi;
    float y = std::sin(phi), ringRadius = std::cos(phi);
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 n{ringRadius * std::cos(a), y, ringRadius * std::sin(a)};
      m.vertices.push_back({n * 0.5f, n, {static_cast<float>(s) / static_cast<float>(segments),
                                          static_cast<float>(r) / static_cast<float>(rings)}});
    }
  }
  auto stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) joinRings(m, static_cast<uint32_t>(r) * stride, static_cast<uint32_t>(r + 1) * stride, segments);
  return m;
}

MeshData MeshData::capsule(float height, int rings, int segments) {
  MeshData m;
  // Half the length of the straight wall. A height of 2 gives 0.5, and the two caps of radius 0.5
  // bring the total back to 2. A height below 1 gives a wall of no length, leaving a sphere of
  // height 1.
  float half = std::max(0.0f, height * 0.5f - 0.5f);
  auto lower = static_cast<uint32_t>(m.vertices.size());
  addRing(m, segments, -half, 0.5f, 0.25f, 0);
  auto upper = static_cast<uint32_t>(m.vertices.size());
  addRing(m, segments, half, 0.5f, 0.75f, 0);
  joinRings(m, lower, upper, segments);
  addCap(m, rings, segments, half, 0.5f, true);
  addCap(m, rings, segments, -half, 0.5f, false);
  return m;
}

MeshData MeshData::rock(uint32_t seed, int rings, int segments) {
  MeshData m = sphere(rings, segments);
  // Push each direction in or out by a few smooth bumps; the seam's doubled
  // vertices share a direction, so they move together.
  Vec3 bumps[5];
  for (int i = 0; i < 5; ++i) {
    // Each seed takes five inputs of its own: seed 0 hashes 1 to 5, seed 1 hashes 6 to 10.
    uint32_t h = hash(seed * 5 + static_cast<uint32_t>(i) + 1);
    // Maps one byte of the hash from 0..255 to -1..1, so one hash supplies all three axes.
    auto unit = [&](int shift) { return static_cast<float>((h >> shift) & 0xff) / 127.5f - 1.0f; };
    bumps[i] = normalize(Vec3{unit(0), unit(8) * 0.7f, unit(16)});
  }
  for (MeshVertex& v : m.vertices) {
    Vec3 d = normalize(v.position);
    float r = 0.5f;
    // A bump acts within about 57 degrees of its direction (cosine above 0.55), starting from
    // nothing at that limit and adding 0.162 at its centre. Overlapping bumps add up.
    for (int i = 0; i < 5; ++i) r += 0.09f * (dot(d, bumps[i]) > 0.55f ? dot(d, bumps[i]) - 0.55f : 0.0f) * 4.0f;
    r -= 0.08f * std::fabs(d.y);  // flatter than tall
    v.position = d * r;
  }
  // The normals still belong to the round sphere at this point.
  m.computeNormals();
  return m;
}

void MeshData::append(const MeshData& part, Vec3 position, Quat rotation, Vec3 size, Color tint) {
  // Must be read before any vertex is added: the part's indices count from 0 and are moved up by
  // this amount. The part must be a different mesh, since growing the list being walked would
  // invalidate the loop.
  auto base = static_cast<uint32_t>(vertices.size());
  // An axis of size 0 gets 0 here instead of an infinity.
  Vec3 inverse{size.x != 0 ? 1 / size.x : 0, size.y != 0 ? 1 / size.y : 0, size.z != 0 ? 1 / size.z : 0};
  for (MeshVertex v : part.vertices) {
    v.position = position + rotation * scale(size, v.position);
    v.normal = normalize(rotation * scale(inverse, v.normal));  // normals take the inverse scale
    v.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
    vertices.push_back(v);
  }
  for (uint32_t i : part.indices) indices.push_back(base + i);
}

void MeshData::computeNormals() {
  std::vector<Vec3> sums(vertices.size());
  // Triangles are taken in threes; one or two indices left over at the end are ignored.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3 &a = vertices[indices[i]].position, &b = vertices[indices[i + 1]].position,
               &c = vertices[indices[i + 2]].position;
    Vec3 n = cross(b - a, c - a);  // area weighted
    for (size_t k = 0; k < 3; ++k) sums[indices[i + k]] += n;
  }
  // Vertices at the same place (texture seams, poles) share one normal.
  std::vector<uint32_t> order(vertices.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  auto key = [&](uint32_t i) {
    const Vec3& p = vertices[i].position;
    return std::tuple(p.x, p.y, p.z);
  };
  // Brings vertices with equal coordinates next to each other, compared exactly and without
  // tolerance. Since the whole group gets one normal, a shape with hard edges, such as a box,
  // would come out with rounded shading.
  std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return key(x) < key(y); });
  for (size_t start = 0; start < order.size();) {
    size_t end = start;
    Vec3 total{};
    while (end < order.size() && key(order[end]) == key(order[start])) total += sums[order[end++]];
    for (size_t k = start; k < end; ++k) vertices[order[k]].normal = normalize(total);
    start = end;
  }
}

Bounds MeshData::bounds() const {
  Bounds b;
  for (const MeshVertex& v : vertices) b.encapsulate(v.position);
  return b;
}

}  // namespace engine
