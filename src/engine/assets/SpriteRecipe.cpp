// Sprite recipes: reading (parse) and painting (rasterize). Shapes are drawn
// from signed distances, so every edge is smooth; text comes from the font
// files through stb_truetype.
#include "engine/assets/SpriteRecipe.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/scene/RecipeReader.h"

namespace engine {

// ---- reading ----

namespace {

using Layer = SpriteRecipe::Layer;
using Paint = SpriteRecipe::Paint;

// Problems are recorded in r as well as returned. After a failure, out holds just the colours read
// before the bad entry.
bool readColorList(RecipeReader& r, const char* key, const Value& v, std::vector<Color>& out) {
  out.clear();
  if (!v.isArray() || v.asArray().size() < 2) {
    r.fail(std::string("\"") + key + "\": expected a list of two or more colours, found " + v.toJson());
    return false;
  }
  for (size_t i = 0; i < v.asArray().size(); ++i) {
    Color c;
    std::string why;
    if (!RecipeReader::toColor(v.asArray()[i], c, why)) {
      r.fail(std::string("\"") + key + "\"[" + std::to_string(i) + "]: " + why);
      return false;
    }
    out.push_back(c);
  }
  return true;
}

void readPaint(RecipeReader& r, const Value& v, Paint& out) {
  if (!v.isObject()) {
    Color c;
    std::string why;
    if (!RecipeReader::toColor(v, c, why)) r.fail("\"fill\": " + why);
    out.kind = Paint::Kind::Solid;
    // One colour is stored even when reading it failed, so a solid paint has an entry for paintAt
    // to take; the failure recorded in r is what rejects the recipe.
    out.colors = {c};
    return;
  }
  RecipeReader g(v, "fill");
  bool linear = g.has("linear"), radial = g.has("radial");
  // Equal means both keys or neither, and each case leaves the kind of gradient undecided.
  if (linear == radial) {
    r.fail("\"fill\": a gradient is {\"linear\": [colours]} or {\"radial\": [colours]}");
    return;
  }
  out.kind = linear ? Paint::Kind::Linear : Paint::Kind::Radial;
  const char* key = linear ? "linear" : "radial";
  readColorList(g, key, *g.raw(key), out.colors);
  // Rows count downwards, so the default of 90 degrees runs from the first colour at the top to
  // the last at the bottom.
  out.angle = g.number("angle", 90);
  r.finish(g);
}

const std::vector<std::pair<const char*, Layer::Kind>> kShapeKeys = {
    {"rect", Layer::Kind::Rect},       {"circle", Layer::Kind::Circle},   {"ellipse", Layer::Kind::Ellipse},
    {"polygon", Layer::Kind::Polygon}, {"line", Layer::Kind::Line},       {"star", Layer::Kind::Star},
    {"ring", Layer::Kind::Ring},       {"text", Layer::Kind::Text},       {"noise", Layer::Kind::Noise},
    {"stripes", Layer::Kind::Stripes}, {"checker", Layer::Kind::Checker}};

// These kinds colour the whole canvas directly from pixel coordinates. They have no outline, and
// rasterize gives them no fill, stroke or shadow.
bool isTexture(Layer::Kind k) { return k == Layer::Kind::Noise || k == Layer::Kind::Stripes || k == Layer::Kind::Checker; }

// Settles the kind first, because it decides which keys are read as geometry and how many numbers
// they need. Fill, stroke, shadow and opacity follow and are read alike for every kind.
void readLayer(RecipeReader& r, Layer& l) {
  int found = 0;
  const char* key = nullptr;
  // The search goes on after a match so that a second shape key is counted and can be refused.
  for (auto& [name, kind] : kShapeKeys)
    if (r.has(name)) {
      ++found;
      key = name;
      l.kind = kind;
    }
  if (found > 1) {
    r.fail("a layer names at most one of rect, circle, ellipse, polygon, line, star, ring, text, noise, stripes, checker");
    return;
  }
  // key stays null, so the geometry branch below is passed over and numbers stays empty.
  // shapeDistance and shapeBox take an empty list to mean a rectangle of the canvas size.
  if (found == 0) {  // the whole picture
    l.kind = Layer::Kind::Rect;
    l.radius = r.number("radius", 0);
  }
  // Zero stands for a list of free length, as polygons and lines have; those are checked for a
  // minimum and for complete pairs instead.
  size_t want = 0;  // numbers the shape key holds
  switch (l.kind) {
    case Layer::Kind::Rect: want = 4; break;
    case Layer::Kind::Circle:
    case Layer::Kind::Ellipse:
    case Layer::Kind::Star:
    case Layer::Kind::Ring: want = 2; break;
    default: break;
  }
  if (l.kind == Layer::Kind::Text) {
    l.text = r.text("text", "");
    l.numbers = r.numbers("at");
    if (r.ok() && l.numbers.size() != 2) r.fail("\"at\": expected [x, y]");
    l.fontSize = r.number("fontSize", 32);
    l.bold = r.flag("bold", true);
  } else if (isTexture(l.kind)) {
    readColorList(r, key, *r.raw(key), l.colors);
    l.scale = r.number("scale", 8);
    l.octaves = r.integer("octaves", 4);
    l.seed = r.integer("seed", 1);
    l.width = r.number("width", 8);
    l.rotation = r.number("angle", 0);
    l.points = r.integer("cells", 8);
    // The painter depends on these limits: scale becomes a modulus in tiledNoise and width a
    // divisor for stripes, so neither may reach 0. The noise period doubles with each octave, up
    // to 128 times the scale with 8 octaves.
    if (l.scale < 1 || l.octaves < 1 || l.octaves > 8 || l.width <= 0 || l.points < 1)
      r.fail("scale >= 1, octaves 1..8, width > 0 and cells >= 1");
  } else if (key) {
    l.numbers = r.numbers(key);
    if (r.ok() && want && l.numbers.size() != want)
      r.fail(std::string("\"") + key + "\": expected " + std::to_string(want) + " numbers");
    // A line needs 4 numbers and a polygon 6. An odd count would leave an x without its y.
    if (r.ok() && !want && (l.numbers.size() < (l.kind == Layer::Kind::Line ? 4u : 6u) || l.numbers.size() % 2))
      r.fail(std::string("\"") + key + "\": expected x, y pairs (" + (l.kind == Layer::Kind::Line ? "two" : "three") +
             " points or more)");
    l.radius = r.number("radius", 0);
    l.inner = r.number("inner", 0);
    l.width = r.number("width", 2);
    l.radii = r.vec2("radii", {0, 0});
    l.points = r.integer("points", 5);
    l.rotation = r.number("rotation", 0);
    l.arc = r.numbers("arc");
    if (l.kind == Layer::Kind::Star && l.points < 3) r.fail("\"points\": a star has 3 or more");
    if (!l.arc.empty() && (l.kind != Layer::Kind::Ring || l.arc.size() != 2 || l.arc[1] <= l.arc[0]))
      r.fail("\"arc\": a ring's [from, to], in degrees clockwise from the top, from below to");
  }
  if (const Value* fill = r.raw("fill")) {
    l.hasFill = true;
    readPaint(r, *fill, l.fill);
  } else {
    // A layer that has just a stroke stays hollow.
    l.hasFill = !r.has("stroke");  // a shape with neither is filled white
  }
  if (r.has("stroke")) {
    l.hasStroke = true;
    l.stroke = r.color("stroke", {});
    l.strokeWidth = r.number("strokeWidth", 2);
  }
  if (r.has("shadow")) {
    RecipeReader s = r.object("shadow");
    l.hasShadow = true;
    // The layer's present values serve as fallbacks, so a shadow entry may name only what it
    // changes.
    l.shadowOffset = s.vec2("offset", l.shadowOffset);
    l.shadowBlur = s.number("blur", l.shadowBlur);
    l.shadowColor = s.color("color", l.shadowColor);
    r.finish(s);
  }
  // An opacity out of range is pulled to the nearest limit and is not an error.
  l.opacity = std::clamp(r.number("opacity", 1), 0.0f, 1.0f);
}

}  // namespace

// Failures gather in the reader while reading continues, and finish() decides at the end. On
// false, out may be partly filled and should not be used.
bool SpriteRecipe::parse(const Value& entry, SpriteRecipe& out, std::string& error) {
  RecipeReader r(entry, "");
  out = SpriteRecipe{};
  // A bare colour is turned into one filled layer, so painting needs no separate case for it.
  if (r.has("color") && !r.has("layers")) {
    Layer flat;
    flat.hasFill = true;
    flat.fill.colors = {r.color("color", Color::white())};
    out.layers_.push_back(flat);
  }
  out.file_ = r.text("file", "");
  Vec2 size = r.vec2("size", {8, 8});
  // The fraction is dropped, so 8.7 becomes 8; the limits below are tested on the whole number.
  out.width_ = static_cast<int>(size.x);
  out.height_ = static_cast<int>(size.y);
  if (out.width_ < 1 || out.height_ < 1 || out.width_ > 4096 || out.height_ > 4096)
    r.fail("\"size\": 1 to 4096 pixels each way");
  out.border_ = r.number("border", 0);
  // For a picture of 64 by 32 the border may be at most 16, where the two sides meet.
  if (out.border_ < 0 || out.border_ * 2 > static_cast<float>(std::min(out.width_, out.height_)))
    r.fail("\"border\": from 0 to half the picture");
  for (RecipeReader& lr : r.list("layers")) {
    Layer l;
    readLayer(lr, l);
    r.finish(lr);
    out.layers_.push_back(std::move(l));
  }
  if (!r.has("color") && !r.has("layers") && out.file_.empty())
    r.fail("a sprite needs \"color\", \"file\" or \"layers\"");
  if (!r.finish()) {
    error = r.error();
    return false;
  }
  return true;
}

// ---- painting ----

namespace {

// A canvas of premultiplied colours, composed source-over.
struct Canvas {
  int w, h;
  std::vector<float> px;  // r, g, b, a premultiplied
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 0) {}
  // Does not check x and y; callers keep to a Region clamped to the canvas or to loops over its
  // full size. The new colour goes over the old: half-transparent white on opaque black leaves 0.5
  // in each colour and an alpha of 1.
  void blend(int x, int y, Color c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0) return;
    float* d = &px[(static_cast<size_t>(y) * w + x) * 4];
    d[0] = c.r * a + d[0] * (1 - a);
    d[1] = c.g * a + d[1] * (1 - a);
    d[2] = c.b * a + d[2] * (1 - a);
    d[3] = a + d[3] * (1 - a);
  }
};

using Mask = std::vector<float>;

// The pixels a layer can touch: x0 <= x < x1, y0 <= y < y1 (layers are
// worked out only there, which keeps big pictures of small shapes quick).
struct Region {
  int x0, y0, x1, y1;
  // Clamping to the canvas lets the loops over a region index pixels without further tests. The
  // added 1 turns the last touched pixel into an exclusive end.
  static Region around(Vec2 lo, Vec2 hi, float margin, int w, int h) {
    return {std::clamp(static_cast<int>(std::floor(lo.x - margin)), 0, w), std::clamp(static_cast<int>(std::floor(lo.y - margin)), 0, h),
            std::clamp(static_cast<int>(std::ceil(hi.x + margin)) + 1, 0, w), std::clamp(static_cast<int>(std::ceil(hi.y + margin)) + 1, 0, h)};
  }
  Region grown(int by, int w, int h) const {
    return {std::max(0, x0 - by), std::max(0, y0 - by), std::min(w, x1 + by), std::min(h, y1 + by)};
  }
};

// Turns a signed distance into an edge one pixel wide: -0.5 or less is fully covered, 0 is half
// covered, 0.5 or more is empty.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

Vec2 point(const std::vector<float>& n, size_t i) { return {n[2 * i], n[2 * i + 1]}; }
float len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a, ap = p - a;
  float l2 = ab.x * ab.x + ab.y * ab.y;
  // t is the nearest place along the segment, held to its ends. Two equal points give a length of
  // 0, and then the distance to that point is returned.
  float t = l2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / l2, 0.0f, 1.0f) : 0.0f;
  return len(p - (a + ab * t));
}

float polygonDistance(Vec2 p, const std::vector<Vec2>& pts) {
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    d = std::min(d, segmentDistance(p, pts[j], pts[i]));
    // Counts the edges crossed by a ray to the right; an odd number means inside, so concave
    // outlines work too. Comparing both ends with the same strict test counts a shared corner
    // correctly and skips level edges, which would make the division below one by zero.
    if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
        p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

std::vector<Vec2> starPoints(const Layer& l) {
  std::vector<Vec2> pts;
  Vec2 c = point(l.numbers, 0);
  // An inner radius of 0 or less selects 45 percent of the outer one.
  float inner = l.inner > 0 ? l.inner : l.radius * 0.45f;
  for (int i = 0; i < l.points * 2; ++i) {
    // The -90 puts the first tip at the top. A star of 5 points has 10 corners, 36 degrees apart,
    // alternating between outer and inner radius.
    float a = (l.rotation - 90) * kDegToRad + kPi * static_cast<float>(i) / static_cast<float>(l.points);
    float r = i % 2 ? inner : l.radius;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return pts;
}

// Signed distance of a shape layer at pixel centre p (negative inside).
float shapeDistance(const Layer& l, Vec2 p, int w, int h, const std::vector<Vec2>& pts) {
  switch (l.kind) {
    case Layer::Kind::Rect: {
      Vec2 o = l.numbers.empty() ? Vec2{0, 0} : point(l.numbers, 0);
      Vec2 s = l.numbers.empty() ? Vec2{static_cast<float>(w), static_cast<float>(h)} : point(l.numbers, 1);
      // The corner radius cannot exceed half the shorter side: a 100 by 40 rectangle with radius
      // 30 uses 20 and gets fully round ends.
      float r = std::min({l.radius, s.x * 0.5f, s.y * 0.5f});
      Vec2 c = o + s * 0.5f;
      // q measures how far p lies beyond the rectangle shrunk by r. Outside it the length of the
      // positive part counts, which rounds the corners; inside, the nearer side does. Subtracting
      // r moves the edge back out.
      Vec2 q{std::fabs(p.x - c.x) - (s.x * 0.5f - r), std::fabs(p.y - c.y) - (s.y * 0.5f - r)};
      Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
      return len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
    case Layer::Kind::Circle: return len(p - point(l.numbers, 0)) - l.radius;
    case Layer::Kind::Ellipse: {
      Vec2 d = p - point(l.numbers, 0);
      float rx = std::max(l.radii.x, 0.01f), ry = std::max(l.radii.y, 0.01f);
      // k is 1 on the edge. Scaling by the smaller radius gives an approximation that is exact for
      // a circle but too short along the longer axis: with radii 20 and 10, the point 22 to the
      // right gives 1 where the true distance is 2. The floor of 0.01 avoids division by zero.
      float k = std::sqrt(d.x * d.x / (rx * rx) + d.y * d.y / (ry * ry));
      return (k - 1) * std::min(rx, ry);
    }
    case Layer::Kind::Polygon:
    case Layer::Kind::Star: return polygonDistance(p, pts);
    case Layer::Kind::Line: {
      float d = 1e9f;
      // Taking the nearest of all segments gives round joints and round ends.
      for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, segmentDistance(p, pts[i - 1], pts[i]));
      return d - l.width * 0.5f;
    }
    case Layer::Kind::Ring: {
      Vec2 d = p - point(l.numbers, 0);
      float ring = std::fabs(len(d) - l.radius) - l.width * 0.5f;
      if (l.arc.empty()) return ring;
      // Inside the arc's angles the ring itself; outside, the round ends.
      float angle = std::atan2(d.x, -d.y) * kRadToDeg;  // clockwise from the top
      float from = l.arc[0], to = l.arc[1];
      // atan2 gives -180 to 180, while an arc may run past that. For an arc from 270 to 450, an
      // angle of 45 is raised to 405 and so lies inside.
      float a = angle;
      while (a < from) a += 360;
      if (a <= to) return ring;
      // The middle of the band at one end of the arc, around which a half-width disc forms the
      // rounding.
      auto end = [&](float deg) {
        float r = deg * kDegToRad;
        return point(l.numbers, 0) + Vec2{std::sin(r) * l.radius, -std::cos(r) * l.radius};
      };
      return std::min(len(p - end(from)), len(p - end(to))) - l.width * 0.5f;
    }
    default: return 1e9f;
  }
}

// The box a gradient spans: the shape's extent.
void shapeBox(const Layer& l, int w, int h, const std::vector<Vec2>& pts, Vec2& lo, Vec2& hi) {
  // The whole canvas is the starting answer and remains so for a rectangle without numbers.
  lo = {0, 0};
  hi = {static_cast<float>(w), static_cast<float>(h)};
  switch (l.kind) {
    case Layer::Kind::Rect:
      if (!l.numbers.empty()) {
        lo = point(l.numbers, 0);
        hi = lo + point(l.numbers, 1);
      }
      break;
    case Layer::Kind::Circle:
    case Layer::Kind::Ring:
    case Layer::Kind::Star:
    case Layer::Kind::Ellipse: {
      Vec2 c = point(l.numbers, 0);
      Vec2 r = l.kind == Layer::Kind::Ellipse ? l.radii : Vec2{l.radius, l.radius};
      if (l.kind == Layer::Kind::Ring) r = r + Vec2{l.width * 0.5f, l.width * 0.5f};
      lo = c - r;
      hi = c + r;
      break;
    }
    case Layer::Kind::Polygon:
    case Layer::Kind::Line:
      // This box holds just the points; rasterize adds half the line's width to its margin.
      lo = hi = pts.front();
      for (Vec2 q : pts) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
      }
      break;
    default: break;
  }
}

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color ramp(const std::vector<Color>& colors, float t) {
  if (colors.size() == 1) return colors[0];
  t = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(colors.size() - 1);
  // With three colours, t = 0.75 becomes 1.5, halfway between the second and third. Capping i lets
  // t = 1 reach the last colour without reading past the end.
  auto i = std::min(static_cast<size_t>(t), colors.size() - 2);
  return mix(colors[i], colors[i + 1], t - static_cast<float>(i));
}

Color paintAt(const Paint& paint, Vec2 p, Vec2 lo, Vec2 hi) {
  if (paint.kind == Paint::Kind::Solid) return paint.colors[0];
  // A level or upright line has a box with no height or width; at least 1 keeps the divisions
  // below finite.
  Vec2 size{std::max(hi.x - lo.x, 1.0f), std::max(hi.y - lo.y, 1.0f)};
  Vec2 c = lo + size * 0.5f;
  if (paint.kind == Paint::Kind::Radial) {
    // Measured in half extents, so the last colour is reached at the middle of each side. The
    // corners lie beyond 1 and ramp holds them at the last colour.
    Vec2 d{(p.x - c.x) / (size.x * 0.5f), (p.y - c.y) / (size.y * 0.5f)};
    return ramp(paint.colors, len(d));
  }
  float a = paint.angle * kDegToRad;
  Vec2 dir{std::cos(a), std::sin(a)};
  // Half the box's length as seen along the gradient, so t spans 0 to 1 across the box at any
  // angle. A 100 by 40 box gives 50 at 0 degrees and 20 at 90.
  float extent = std::fabs(dir.x) * size.x * 0.5f + std::fabs(dir.y) * size.y * 0.5f;
  float t = ((p.x - c.x) * dir.x + (p.y - c.y) * dir.y) / (2 * extent) + 0.5f;
  return ramp(paint.colors, t);
}

// Two passes of a box blur, close enough to a gaussian for soft shadows.
Mask blurred(const Mask& m, int w, int h, int radius, const Region& r) {
  if (radius <= 0) return m;
  Mask a = m, b(m.size(), 0);
  // Each pass blurs along rows into b, then along columns back into a. A pass spreads the mask by
  // radius pixels, so the region must reach twice the radius beyond the shape. Window positions
  // past the canvas repeat its edge pixel.
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) {
        float sum = 0;
        for (int k = -radius; k <= radius; ++k) sum += a[static_cast<size_t>(y) * w + std::clamp(x + k, 0, w - 1)];
        b[static_cast<size_t>(y) * w + x] = sum / static_cast<float>(2 * radius + 1);
      }
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) {
        float sum = 0;
        for (int k = -radius; k <= radius; ++k) sum += b[static_cast<size_t>(std::clamp(y + k, 0, h - 1)) * w + x];
        a[static_cast<size_t>(y) * w + x] = sum / static_cast<float>(2 * radius + 1);
      }
  }
  return a;
}

Mask shifted(const Mask& m, int w, int h, Vec2 offset, const Region& r) {
  Mask out(m.size(), 0);
  // The offset is rounded to whole pixels. Places whose source lies off the canvas stay 0.
  int dx = static_cast<int>(std::lround(offset.x)), dy = static_cast<int>(std::lround(offset.y));
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      int sx = x - dx, sy = y - dy;
      if (sx >= 0 && sy >= 0 && sx < w && sy < h) out[static_cast<size_t>(y) * w + x] = m[static_cast<size_t>(sy) * w + sx];
    }
  return out;
}

// Squared distances along one line to the nearest "inside" sample
// (Felzenszwalb and Huttenlocher's lower envelope of parabolas).
void distanceLine(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z) {
  // For each q this finds the smallest (q - p)² + f[p] over all p. v lists the parabolas that are
  // lowest somewhere, from left to right, and z[k] to z[k + 1] is the stretch where v[k] wins, so
  // z needs n + 1 entries. d must not overlap f, which is still read while d is written.
  constexpr float kFar = 1e20f;
  int k = 0;
  v[0] = 0;
  z[0] = -kFar;
  z[1] = kFar;
  for (int q = 1; q < n; ++q) {
    float s;
    while (true) {
      int p = v[static_cast<size_t>(k)];
      // The place where the parabolas of q and p cross. With both samples 0 at positions 0 and 4,
      // s is 16 / 8 = 2, the midpoint.
      s = ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) / static_cast<float>(2 * q - 2 * p);
      // A crossing at or before the start of the last parabola's stretch means that one is lowest
      // nowhere any more, so it is dropped and the one before it is tried.
      if (s > z[static_cast<size_t>(k)] || k == 0) break;
      --k;
    }
    if (s <= z[static_cast<size_t>(k)]) {  // k == 0 and the new parabola wins everywhere
      v[0] = q;
      z[0] = -kFar;
      z[1] = kFar;
      continue;
    }
    ++k;
    v[static_cast<size_t>(k)] = q;
    z[static_cast<size_t>(k)] = s;
    z[static_cast<size_t>(k) + 1] = kFar;
  }
  k = 0;
  // Both q and the stretches increase, so k only moves forward and the line is finished in linear
  // time.
  for (int q = 0; q < n; ++q) {
    while (z[static_cast<size_t>(k) + 1] < static_cast<float>(q)) ++k;
    int p = v[static_cast<size_t>(k)];
    d[q] = static_cast<float>((q - p) * (q - p)) + f[p];
  }
}

// Grows a mask by r pixels (outlines around text), from the exact distance
// to the nearest pixel at least half covered.
Mask dilated(const Mask& m, int w, int h, float r) {
  constexpr float kFar = 1e20f;
  Mask dist(m.size());
  // Pixels that count as inside start at 0, the others at a distance larger than any in the
  // picture.
  for (size_t i = 0; i < m.size(); ++i) dist[i] = m[i] >= 0.5f ? 0 : kFar;
  int longest = std::max(w, h);
  std::vector<float> in(static_cast<size_t>(longest)), out(static_cast<size_t>(longest));
  std::vector<int> v(static_cast<size_t>(longest));
  std::vector<float> z(static_cast<size_t>(longest) + 1);
  // Squared distances add across the axes, so a pass down the columns followed by one along the
  // rows gives the exact result in two dimensions.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) in[static_cast<size_t>(y)] = dist[static_cast<size_t>(y) * w + x];
    distanceLine(in.data(), out.data(), h, v, z);
    for (int y = 0; y < h; ++y) dist[static_cast<size_t>(y) * w + x] = out[static_cast<size_t>(y)];
  }
  for (int y = 0; y < h; ++y) {
    distanceLine(&dist[static_cast<size_t>(y) * w], out.data(), w, v, z);
    std::copy(out.begin(), out.begin() + w, dist.begin() + static_cast<long>(static_cast<size_t>(y) * w));
  }
  Mask grown(m.size());
  // With r = 2, a pixel 1 away is full, one 2 away is half covered and one 3 away is empty. Taking
  // the maximum keeps the mask's own soft edge.
  for (size_t i = 0; i < m.size(); ++i)
    grown[i] = std::max(m[i], std::clamp(r + 0.5f - std::sqrt(dist[i]), 0.0f, 1.0f));
  return grown;
}

class FontCache {
 public:
  // Loads a font on first request and answers from the map afterwards. A file that cannot be read
  // or parsed is remembered as failed and gives nullptr each time, without another try.
  const stbtt_fontinfo* get(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = fonts_.find(path);
    if (it == fonts_.end()) {
      // The entry is placed in the map before it is set up, because the font info keeps a pointer
      // into the entry's bytes. Map entries do not move when others are added, so pointers handed
      // out stay valid.
      it = fonts_.try_emplace(path).first;
      Entry& e = it->second;
      std::ifstream in(path, std::ios::binary);
      e.data.assign(std::istreambuf_iterator<char>(in), {});
      e.ok = !e.data.empty() && stbtt_InitFont(&e.info, e.data.data(), 0);
    }
    return it->second.ok ? &it->second.info : nullptr;
  }

 private:
  struct Entry {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
  };
  std::map<std::string, Entry> fonts_;
};

// Decodes UTF-8 into code points (invalid bytes become '?').
std::vector<int> codepoints(const std::string& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The leading bits give the sequence length. A byte that cannot start a sequence gives 0, and
    // so takes the '?' path, as does a sequence cut short by the end of the text.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    // Keeps the payload bits of the first byte; the rest add six each. The bytes E2 82 AC give 2,
    // then 0x82, then 0x20AC.
    int cp = n == 1 ? c : c & (0x3f >> (n - 1));
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3f);
    out.push_back(cp);
    i += static_cast<size_t>(n);
  }
  return out;
}

Mask textMask(const Layer& l, int w, int h, const stbtt_fontinfo* font, Vec2& lo, Vec2& hi) {
  Mask m(static_cast<size_t>(w) * h, 0);
  // Without a font the mask is blank, so the layer leaves nothing on the canvas.
  if (!font) return m;
  float s = stbtt_ScaleForPixelHeight(font, l.fontSize);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(font, &ascent, &descent, &gap);
  std::vector<int> cps = codepoints(l.text);
  // The full width has to be known before drawing, both to centre the text and to decide whether
  // it must shrink. It is the sum of advances and kerning, as in the drawing loop below.
  float width = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    int adv, lsb;
    stbtt_GetCodepointHMetrics(font, cps[i], &adv, &lsb);
    width += static_cast<float>(adv) * s;
    if (i + 1 < cps.size()) width += static_cast<float>(stbtt_GetCodepointKernAdvance(font, cps[i], cps[i + 1])) * s;
  }
  Vec2 at = point(l.numbers, 0);
  // Text too wide for the picture around its centre (outline and shadow
  // included) is made smaller rather than cut off at the edges.
  float margin = (l.stroke.a > 0 ? l.strokeWidth : 0) + l.shadowBlur + std::fabs(l.shadowOffset.x) + 2;
  // With a picture 200 wide, a centre at 60 and a margin of 10, room is 100. Text 150 wide is then
  // drawn at two thirds of its size.
  float room = 2 * std::max(0.0f, std::min(at.x, static_cast<float>(w) - at.x) - margin);
  if (width > room && width > 0) {
    s *= room / width;
    width = room;
  }
  float x = at.x - width * 0.5f;
  // Capital letters sit centred on `at`: the baseline goes half a cap height below.
  int x0, y0, x1, y1;
  // The box is in font units with y upwards, so y1 is the height of the capital and needs the
  // scale s, which by now includes any shrinking.
  stbtt_GetCodepointBox(font, 'H', &x0, &y0, &x1, &y1);
  float baseline = at.y + static_cast<float>(y1) * s * 0.5f;
  lo = {x, baseline - static_cast<float>(ascent) * s};
  hi = {x + width, baseline - static_cast<float>(descent) * s};
  for (size_t i = 0; i < cps.size(); ++i) {
    int bw, bh, bx, by;
    // The fraction of the pen position goes to the glyph renderer, so letter spacing is not
    // rounded to whole pixels. The baseline is rounded, which gives all letters the same one.
    float fx = x - std::floor(x);
    unsigned char* bitmap = stbtt_GetCodepointBitmapSubpixel(font, s, s, fx, 0, cps[i], &bw, &bh, &bx, &by);
    int ox = static_cast<int>(std::floor(x)) + bx, oy = static_cast<int>(std::lround(baseline)) + by;
    for (int yy = 0; yy < bh; ++yy)
      for (int xx = 0; xx < bw; ++xx) {
        int px = ox + xx, py = oy + yy;
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        float& d = m[static_cast<size_t>(py) * w + px];
        // Boxes of neighbouring letters can overlap; the maximum keeps the empty part of one from
        // erasing the other.
        d = std::max(d, bitmap[yy * bw + xx] / 255.0f);
      }
    stbtt_FreeBitmap(bitmap, nullptr);
    int adv, lsb;
    stbtt_GetCodepointHMetrics(font, cps[i], &adv, &lsb);
    x += static_cast<float>(adv) * s;
    if (i + 1 < cps.size()) x += static_cast<float>(stbtt_GetCodepointKernAdvance(font, cps[i], cps[i + 1])) * s;
  }
  return m;
}

uint32_t hash3(int x, int y, int seed) {
  // Works in unsigned numbers, where overflow wraps by definition, so equal coordinates and seed
  // give equal noise.
  auto h = static_cast<uint32_t>(x) * 374761393U + static_cast<uint32_t>(y) * 668265263U +
           static_cast<uint32_t>(seed) * 2246822519U;
  h = (h ^ (h >> 13)) * 1274126177U;
  return h ^ (h >> 16);
}

// Value noise on a lattice of `period` cells that wraps, so the texture tiles.
float tiledNoise(float x, float y, int period, int seed) {
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
  auto at = [&](int i, int j) {
    // Adding the period before the second remainder keeps negative indices in range. With a period
    // of 8, the corner right of cell 7 is corner 0 again, which is what makes the edges meet.
    return static_cast<float>(hash3(((i % period) + period) % period, ((j % period) + period) % period, seed) & 0xffff) /
           65535.0f;
  };
  // This curve is flat at both ends, so the slope does not break at cell borders and the lattice
  // shows less.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = at(xi, yi) + (at(xi + 1, yi) - at(xi, yi)) * sx;
  float b = at(xi, yi + 1) + (at(xi + 1, yi + 1) - at(xi, yi + 1)) * sx;
  return a + (b - a) * sy;
}

Color textureAt(const Layer& l, int x, int y, int w, int h) {
  float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w), v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
  switch (l.kind) {
    case Layer::Kind::Noise: {
      float sum = 0, amp = 0.5f, norm = 0;
      // The period must be whole for the noise to wrap. Doubling it per octave adds finer detail
      // that still tiles, and the changed seed keeps octaves from repeating one another. Dividing
      // by norm brings the sum back to 0..1 for any number of octaves.
      int period = static_cast<int>(l.scale);
      for (int o = 0; o < l.octaves; ++o) {
        sum += amp * tiledNoise(u * static_cast<float>(period), v * static_cast<float>(period), period, l.seed + o * 31);
        norm += amp;
        amp *= 0.5f;
        period *= 2;
      }
      // Spread the middle of the range: fBm gathers around 0.5.
      float t = std::clamp((sum / norm - 0.5f) * 1.8f + 0.5f, 0.0f, 1.0f);
      return ramp(l.colors, t);
    }
    case Layer::Kind::Stripes: {
      float a = l.rotation * kDegToRad;
      float d = static_cast<float>(x) * std::cos(a) + static_cast<float>(y) * std::sin(a);
      // With width 8 and angle 0, columns 0 to 7 take the first colour and 8 to 15 the second.
      // Other angles can give negative bands, hence the second remainder below.
      auto band = static_cast<long>(std::floor(d / l.width));
      return l.colors[static_cast<size_t>(((band % static_cast<long>(l.colors.size())) + static_cast<long>(l.colors.size())) %
                                          static_cast<long>(l.colors.size()))];
    }
    case Layer::Kind::Checker: {
      // u and v are taken at pixel centres and stay below 1, so the cell numbers end at points -
      // 1.
      int cx = static_cast<int>(u * static_cast<float>(l.points)), cy = static_cast<int>(v * static_cast<float>(l.points));
      return l.colors[static_cast<size_t>((cx + cy) % 2) % l.colors.size()];
    }
    default: return {};
  }
}

void paintMask(Canvas& c, const Mask& m, Color color, float opacity, const Region& r) {
  color.a *= opacity;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) c.blend(x, y, color, m[static_cast<size_t>(y) * c.w + x]);
}

}  // namespace

// Paints the layers in list order, later ones over earlier ones, then converts the canvas to
// bytes. Just the size and the layers are used: a recipe that has only a file gives a fully
// transparent picture.
Picture SpriteRecipe::rasterize(const std::string& regularFont, const std::string& boldFont) const {
  // Shared by every call for the life of the program, so a font file is read once. The cache takes
  // no lock, so calls must not overlap on different threads.
  static FontCache fonts;
  Canvas canvas(width_, height_);
  const int w = width_, h = height_;
  for (const Layer& l : layers_) {
    if (isTexture(l.kind)) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) canvas.blend(x, y, textureAt(l, x, y, w, h), l.opacity);
      continue;
    }
    Mask fill(static_cast<size_t>(w) * h, 0), stroke;
    Vec2 lo, hi;
    Region region{0, 0, w, h};
    // Half of a shape's stroke lies outside its edge, and one more pixel leaves room for
    // smoothing. A text outline grows outward by the full width, which is why the text region
    // takes this margin twice.
    float strokeMargin = l.hasStroke ? l.strokeWidth * 0.5f + 1 : 0;
    if (l.kind == Layer::Kind::Text) {
      fill = textMask(l, w, h, fonts.get(l.bold ? boldFont : regularFont), lo, hi);
      region = Region::around(lo, hi, 2 * strokeMargin + 2, w, h);
      if (l.hasStroke) stroke = dilated(fill, w, h, l.strokeWidth);
    } else {
      std::vector<Vec2> pts;
      if (l.kind == Layer::Kind::Star) pts = starPoints(l);
      if (l.kind == Layer::Kind::Polygon || l.kind == Layer::Kind::Line)
        for (size_t i = 0; i * 2 < l.numbers.size(); ++i) pts.push_back(point(l.numbers, i));
      shapeBox(l, w, h, pts, lo, hi);
      region = Region::around(lo, hi, (l.kind == Layer::Kind::Line ? l.width * 0.5f : 0) + strokeMargin + 2, w, h);
      if (l.hasStroke) stroke.assign(fill.size(), 0);
      for (int y = region.y0; y < region.y1; ++y)
        for (int x = region.x0; x < region.x1; ++x) {
          float d = shapeDistance(l, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, w, h, pts);
          size_t i = static_cast<size_t>(y) * w + x;
          fill[i] = coverage(d);
          // The stroke is a band centred on the edge: with a width of 4 it reaches 2 pixels to
          // either side.
          if (l.hasStroke) stroke[i] = coverage(std::fabs(d) - l.strokeWidth * 0.5f);
        }
    }
    if (l.hasShadow) {
      // A hollow shape therefore casts the shadow of its stroke alone.
      Mask outline = l.hasFill ? fill : Mask(fill.size(), 0);  // the shadow of what is painted
      if (!stroke.empty())
        for (size_t i = 0; i < outline.size(); ++i) outline[i] = std::max(outline[i], stroke[i]);
      // An offset of (3, -5) with a blur of 4 gives 5 + 8 + 1 = 14 pixels. A smaller region would
      // cut the shadow off in a straight line.
      int reach = static_cast<int>(std::ceil(std::max(std::fabs(l.shadowOffset.x), std::fabs(l.shadowOffset.y)))) +
                  2 * static_cast<int>(l.shadowBlur) + 1;
      Region shadow = region.grown(reach, w, h);
      paintMask(canvas, blurred(shifted(outline, w, h, l.shadowOffset, shadow), w, h, static_cast<int>(l.shadowBlur), shadow),
                l.shadowColor, l.opacity, shadow);
    }
    // Text outlines go under the letters; shape strokes sit on the edge, over the fill.
    if (l.kind == Layer::Kind::Text && !stroke.empty()) paintMask(canvas, stroke, l.stroke, l.opacity, region);
    // A gradient's colour changes from pixel to pixel, so the fill is blended here and not through
    // paintMask, which takes a single colour.
    if (l.hasFill)
      for (int y = region.y0; y < region.y1; ++y)
        for (int x = region.x0; x < region.x1; ++x) {
          float cover = fill[static_cast<size_t>(y) * w + x];
          if (cover <= 0) continue;
          Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
          Color col = paintAt(l.fill, p, lo, hi);
          col.a *= l.opacity;
          canvas.blend(x, y, col, cover);
        }
    if (l.kind != Layer::Kind::Text && !stroke.empty()) paintMask(canvas, stroke, l.stroke, l.opacity, region);
  }
  Picture out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    const float* p = &canvas.px[i * 4];
    // The canvas holds colours multiplied by alpha, while Picture wants them plain, so each is
    // divided by alpha. Pixels with no alpha become 0 in every channel instead of dividing by
    // zero.
    float a = p[3];
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    out.rgba[i * 4 + 0] = byte(a > 0 ? p[0] / a : 0);
    out.rgba[i * 4 + 1] = byte(a > 0 ? p[1] / a : 0);
    out.rgba[i * 4 + 2] = byte(a > 0 ? p[2] / a : 0);
    out.rgba[i * 4 + 3] = byte(a);
  }
  return out;
}

}  // namespace engine
