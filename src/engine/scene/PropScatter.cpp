/*
 * Turns a scatter recipe into one scene object whose children are prefab instances, by drawing
 * random spots and keeping those that pass two distance tests. The whole recipe is read and
 * checked first, and a fault is thrown as ContentError before a spot is drawn. The random state is
 * local to the call and starts from the seed, so the layout follows from the recipe alone.
 */
#include "engine/scene/PropScatter.h"

#include <cmath>

#include "engine/scene/ContentLibrary.h"
#include "engine/scene/RecipeReader.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

namespace {

// Projects p onto the line through a and b and clamps t to 0 (at a) to 1 (at b), so points beyond
// an end measure to that end. When a and b coincide, l2 is 0 and the distance to a is used without
// dividing.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a, ap = p - a;
  float l2 = ab.x * ab.x + ab.y * ab.y;
  float t = l2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / l2, 0.0f, 1.0f) : 0.0f;
  Vec2 d = p - (a + ab * t);
  return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

Value PropScatter::generate(const Value& node, ContentLibrary&) {
  RecipeReader r(node, "");
  // The result is dropped: reading the key marks it as known, or finish() would report it.
  r.text("generate", "");
  std::string name = r.text("name", "Scatter");
  auto seed = static_cast<uint32_t>(r.integer("seed", 1));
  int count = r.integer("count", 0);
  std::vector<float> area = r.numbers("area");
  Vec2 scaleRange = r.vec2("scale", {1, 1});
  float spacing = r.number("spacing", 0);
  float height = r.number("height", 0);
  float clearWidth = r.number("clearWidth", 0);
  std::vector<std::string> prefabs;
  if (const Value* list = r.raw("prefabs"); list && list->isArray())
    for (const Value& p : list->asArray())
      if (p.isString()) prefabs.push_back(p.asString());
  std::vector<Vec2> clear;
  if (const Value* line = r.raw("keepClear"); line && line->isArray())
    for (const Value& p : line->asArray())
      if (p.isArray() && p.asArray().size() == 2 && p.asArray()[0].isNumber() && p.asArray()[1].isNumber())
        clear.push_back({static_cast<float>(p.asArray()[0].asNumber()), static_cast<float>(p.asArray()[1].asNumber())});
  if (r.ok() && area.size() != 4) r.fail("\"area\": expected [x0, z0, x1, z1]");
  if (r.ok() && prefabs.empty()) r.fail("\"prefabs\": expected a list of prefab names");
  if (r.ok() && (count < 0 || count > 20000)) r.fail("\"count\": 0 to 20000");
  // Past this point area has four entries and prefabs is not empty, which the indexing below
  // relies on.
  if (!r.finish()) throw ContentError{"scatter \"" + name + "\": " + r.error()};

  uint32_t state = seed * 2654435761U + 1;
  auto unit = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xffffff) / 16777215.0f;
  };
  std::vector<Vec2> placed;
  Value::Array children;
  // Bounds the search when the area is too crowded, so fewer than count may be placed: a count of
  // 400 gives up after 8000 attempts.
  for (int attempt = 0; attempt < count * 20 && static_cast<int>(placed.size()) < count; ++attempt) {
    // The five draws come before the tests, so a rejected spot uses as many random numbers as an
    // accepted one. Changing their order changes the layout of a given seed.
    Vec2 p{area[0] + (area[2] - area[0]) * unit(), area[1] + (area[3] - area[1]) * unit()};
    float turn = unit() * 360, size = scaleRange.x + (scaleRange.y - scaleRange.x) * unit();
    // unit() can return exactly 1, which for three prefabs gives index 3; min brings it back to 2.
    size_t which = std::min(prefabs.size() - 1, static_cast<size_t>(unit() * static_cast<float>(prefabs.size())));
    bool free = true;
    // Segments join neighbouring points, so a single keepClear point bars nothing.
    for (size_t i = 1; free && i < clear.size(); ++i) free = segmentDistance(p, clear[i - 1], clear[i]) >= clearWidth * 0.5f;
    for (size_t i = 0; free && spacing > 0 && i < placed.size(); ++i) {
      Vec2 d = placed[i] - p;
      free = d.x * d.x + d.y * d.y >= spacing * spacing;
    }
    if (!free) continue;
    placed.push_back(p);
    children.push_back(Value::Object{{"prefab", prefabs[which]},
                                     {"name", name + "_" + std::to_string(placed.size())},
                                     {"position", Value::Array{p.x, height, p.y}},
                                     {"rotation", Value::Array{0, turn, 0}},
                                     {"scale", size}});
  }
  return Value::Object{{"name", name}, {"children", std::move(children)}};
}

}  // namespace engine
