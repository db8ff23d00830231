/*
 * Turns a plan's numbers into a route of straight stretches, ground waves, rocks, pits and fords.
 * The constructor runs a fixed order: read checks the plan, layOut draws points until a layout
 * keeps its stretches apart, then shapeGround and placeFeatures work from those points. Each step
 * seeds its own sequence from the plan, so the same plan gives the same course. Within a step the
 * order and number of draws matter, since one extra draw shifts those that follow.
 */
#include "game/level/RoutePlan.h"

#include <algorithm>
#include <cmath>

#include "game/level/SeededSequence.h"

namespace game {

namespace {

using engine::Value;
using engine::Vec2;

// read rejects a key that is not listed here, so a new plan field needs an entry as well as its
// reading code.
const std::vector<std::string> kKeys = {"seed",        "checkpoints", "length", "bends", "switchbacks", "climb",
                                        "hills",       "narrows",     "rocks",  "mudPits", "fords", "margin", "startAt"};

// The route's draws, salted apart from the landscape's.
class Random : public SeededSequence {
 public:
  explicit Random(uint32_t seed) : SeededSequence(seed, 977u) {}
};

// The clamped fraction makes the distance run to an end when p lies beyond it: for a (0, 0), b
// (10, 0) and p (13, 4), f is 1 and the result 5. Equal ends give the distance to a instead of a
// division by zero.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  float dx = b.x - a.x, dz = b.y - a.y, len2 = dx * dx + dz * dz;
  float f = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dz) / len2, 0.0f, 1.0f) : 0;
  return std::hypot(a.x + dx * f - p.x, a.y + dz * f - p.y);
}

// The least distance between two stretches that do not cross (crossing ones are 0 apart).
float stretchDistance(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  // The sign tells on which side of the line from p to q the point r lies. Stretches cross when
  // each has the other's ends on opposite sides; otherwise the shortest gap touches an end, so
  // four end distances are enough.
  auto side = [](Vec2 p, Vec2 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  bool cross = (side(a, b, c) > 0) != (side(a, b, d) > 0) && (side(c, d, a) > 0) != (side(c, d, b) > 0);
  if (cross) return 0;
  return std::min({segmentDistance(a, c, d), segmentDistance(b, c, d), segmentDistance(c, a, b),
                   segmentDistance(d, a, b)});
}

Vec2 along(Vec2 a, Vec2 b, float metres, float side) {
  float len = std::hypot(b.x - a.x, b.y - a.y);
  Vec2 dir{(b.x - a.x) / len, (b.y - a.y) / len};
  // Right of the direction of travel is +side.
  return {a.x + dir.x * metres + dir.y * side, a.y + dir.y * metres - dir.x * side};
}

}  // namespace

RoutePlan::Numbers RoutePlan::read(const Value& plan, const Fail& fail) {
  if (!plan.isObject()) fail("route", "expected an object of route fields");
  for (const auto& [key, value] : plan.asObject())
    if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) fail("route." + key, "unknown route field");
  // Bounds are inclusive, and a missing key yields the fallback unchecked. NaN would pass both
  // comparisons, hence the finite test.
  auto number = [&](const char* key, float fallback, float low, float high) {
    const Value* v = plan.find(key);
    if (!v) return fallback;
    if (!v->isNumber() || !std::isfinite(v->asNumber()) || v->asNumber() < low || v->asNumber() > high)
      fail(std::string("route.") + key,
           "expected a number from " + engine::formatNumber(low) + " to " + engine::formatNumber(high));
    return static_cast<float>(v->asNumber());
  };
  auto whole = [&](const char* key, float fallback, float low, float high) {
    float v = number(key, fallback, low, high);
    if (v != std::floor(v)) fail(std::string("route.") + key, "expected a whole number");
    return static_cast<int>(v);
  };
  Numbers n{};
  n.seed = whole("seed", 1, 0, 1e6f);
  n.checkpoints = whole("checkpoints", 4, 1, 60);
  n.switchbacks = whole("switchbacks", 0, 0, 12);
  n.narrows = whole("narrows", 0, 0, 20);
  n.rocks = whole("rocks", 0, 0, 200);
  n.pits = whole("mudPits", 0, 0, 20);
  n.fords = whole("fords", 0, 0, 20);
  if (!plan.find("length")) fail("route.length", "expected the route's length in metres");
  n.length = number("length", 0, 100, 8000);
  n.bends = number("bends", 0, 0, 1);
  n.climb = number("climb", 0, -200, 200);
  n.hills = number("hills", 0, 0, 20);
  n.margin = number("margin", 60, 30, 400);
  int stretches = n.checkpoints + 1;
  // Each hairpin's short stretch, the legs either side and a stretch up the slope before and after.
  int blocks = (n.switchbacks + 1) / 2;
  // Two hairpins form one block and need 4 + 2 + 1 = 7 stretches, so at least 6 checkpoints.
  if (stretches < 2 * n.switchbacks + 2 * blocks + 1)
    fail("route.switchbacks", "too many hairpins for " + std::to_string(n.checkpoints) + " checkpoints");
  // Average length of the other stretches: 1400 m with 12 checkpoints and 2 hairpins gives (1400 -
  // 84) / 11, about 120 m.
  float rest = (n.length - kHairpinMetres * static_cast<float>(n.switchbacks)) /
               static_cast<float>(stretches - n.switchbacks);
  // The least average is 40 m; layOut may shorten a stretch to 0.85 of it, 34 m, still more than
  // two clearances of 16 m.
  if (rest < 2 * kPointClear + 8)
    fail("route.length", "too short for " + std::to_string(n.checkpoints) + " checkpoints: stretches of " +
                             engine::formatNumber(rest) + " m");
  return n;
}

RoutePlan::RoutePlan(const Value& plan, float roadWidth, const Fail& fail) : roadWidth_(roadWidth) {
  Numbers n = read(plan, fail);
  bool laid = false;
  for (int t = 0; t < kTries && !laid; ++t) laid = layOut(n, static_cast<uint32_t>(n.seed + 7919 * t));
  if (!laid) fail("route", "no layout keeps its stretches apart: fewer bends or hairpins, or a longer route");
  // Read only now because the offset is measured from the laid start. That start's z equals the
  // margin, as no stretch heads toward -z: margin 60 and startAt z 100 give an offset of 40.
  if (const Value* at = plan.find("startAt")) {
    const Value::Array* xz = at->isArray() ? &at->asArray() : nullptr;
    if (!xz || xz->size() != 2 || !(*xz)[0].isNumber() || !(*xz)[1].isNumber())
      fail("route.startAt", "expected [x, z] metres");
    offset_ = {static_cast<float>((*xz)[0].asNumber()) - points_[0].x,
               static_cast<float>((*xz)[1].asNumber()) - points_[0].y};
  }
  shapeGround(n, static_cast<uint32_t>(n.seed));
  placeFeatures(n, static_cast<uint32_t>(n.seed));
}

// Rebuilds points_ and hairpin_ on each try. On false the points are still relative to the start
// and size_ is not updated, so they must not be used.
bool RoutePlan::layOut(const Numbers& n, uint32_t seed) {
  Random random(seed);
  const int stretches = n.checkpoints + 1;
  // What each stretch is: up the slope (0), a leg across it (+1 east, -1
  // west) or a hairpin's short stretch (2). Hairpins come in blocks of at
  // most two, spread between stretches up the slope.
  std::vector<int> kind(static_cast<size_t>(stretches), 0);
  int blocks = (n.switchbacks + 1) / 2;
  // A block with p hairpins has p + 1 legs and p short stretches. Thirteen stretches with 2
  // hairpins make one block of 5 and leave 8 up the slope, 4 on either side. The check in read
  // leaves at least one for each gap.
  int blockStretches = 2 * n.switchbacks + blocks;
  int ups = stretches - blockStretches, gaps = blocks + 1;
  int east = random.next() < 0.5f ? 1 : -1;
  size_t at = 0;
  int pinsLeft = n.switchbacks;
  for (int b = 0; b <= blocks; ++b) {
    int before = ups / gaps + (b < ups % gaps ? 1 : 0);
    at += static_cast<size_t>(before);
    if (b == blocks) break;
    int pins = std::min(2, pinsLeft);
    pinsLeft -= pins;
    int dir = east;
    for (int p = 0; p <= pins; ++p) {
      kind[at++] = dir;
      if (p < pins) kind[at++] = 2;
      dir = -dir;
    }
    east = -dir;  // the next block crosses back
  }

  float rest = (n.length - kHairpinMetres * static_cast<float>(n.switchbacks)) /
               static_cast<float>(stretches - n.switchbacks);
  float maxBend = n.bends * 50 * engine::kDegToRad;
  float sign = random.next() < 0.5f ? 1.0f : -1.0f;
  points_.assign(1, Vec2{0, 0});
  hairpin_.clear();
  for (int s = 0; s < stretches; ++s) {
    int k = kind[static_cast<size_t>(s)];
    // Drawn for hairpins too, though overwritten there; skipping that draw would change the rest
    // of the layout. The 15 percent spread makes the route's total length approximate.
    float heading = 0, length = rest * random.between(0.85f, 1.15f);
    if (k == 2) {
      heading = 0;
      length = kHairpinMetres;
    } else if (k != 0) {
      heading = static_cast<float>(k) * random.between(78, 88) * engine::kDegToRad;
    } else if (s > 0 && s + 1 < stretches) {
      // S-bends: mostly swinging the other way from the last.
      if (random.next() < 0.75f) sign = -sign;
      heading = sign * maxBend * random.between(0.45f, 1.0f);
    }
    Vec2 from = points_.back();
    points_.push_back({from.x + std::sin(heading) * length, from.y + std::cos(heading) * length});
    hairpin_.push_back(k == 2);
  }
  // Neighbours share a point and are 0 apart, so the comparison starts two stretches on.
  for (size_t a = 0; a + 1 < points_.size(); ++a)
    for (size_t b = a + 2; b + 1 < points_.size(); ++b)
      if (stretchDistance(points_[a], points_[a + 1], points_[b], points_[b + 1]) < kClearance) return false;

  // Onto ground sized to the route with its margin all round.
  Vec2 low = points_[0], high = points_[0];
  for (const Vec2& p : points_) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  for (Vec2& p : points_) p = {p.x - low.x + n.margin, p.y - low.y + n.margin};
  size_ = {high.x - low.x + 2 * n.margin, high.y - low.y + 2 * n.margin};
  return true;
}

void RoutePlan::shapeGround(const Numbers& n, uint32_t seed) {
  Random random(seed + 31);
  waves_.clear();
  if (n.climb != 0) {
    // A rise along +z, gentlest at the far end: one long wave.
    float k = 1.2f / size_.y;
    float zStart = points_.front().y, zEnd = 0;
    for (const Vec2& p : points_) zEnd = std::max(zEnd, p.y);
    // Dividing by the sine's gain between the start and the farthest point makes this wave alone
    // climb n.climb: from z 60 to 940 on 1000 m of ground the gain is about 0.83, so a climb of 30
    // needs an amplitude of 36. A tiny gain would inflate the amplitude, so the wave is then left
    // out.
    float rise = std::sin(k * zEnd) - std::sin(k * zStart);
    if (rise > 0.05f) waves_.push_back({n.climb / rise, 0, k});
  }
  if (n.hills > 0) {
    // Crests and dips: two crossing swells, 90 to 220 m from crest to crest.
    for (float share : {0.6f, 0.4f}) {
      float wavelength = share > 0.5f ? random.between(140, 220) : random.between(90, 150);
      float turn = random.between(0, 2 * engine::kPi), k = 2 * engine::kPi / wavelength;
      waves_.push_back({n.hills * share, k * std::sin(turn), k * std::cos(turn)});
    }
  }
}

// Valid only for inner points, 1 to size - 2, since both neighbours are read. The remainder wraps
// the difference into -180 to 180: going from heading 170 to -170 is a turn of 20, not -340.
float RoutePlan::signedTurnAt(size_t point) const {
  Vec2 a = points_[point - 1], b = points_[point], c = points_[point + 1];
  float in = std::atan2(b.x - a.x, b.y - a.y), out = std::atan2(c.x - b.x, c.y - b.y);
  return std::remainder(out - in, 2 * engine::kPi) * engine::kRadToDeg;
}

float RoutePlan::turnAt(size_t point) const {
  return std::fabs(signedTurnAt(point));
}

float RoutePlan::pointDistance(Vec2 p) const {
  float best = 1e9f;
  for (const Vec2& q : points_) best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
  return best;
}

// Skips only the feature's own stretch; its neighbours count, so a place close to either end can
// fail too.
bool RoutePlan::clearOfOtherRoads(Vec2 p, size_t stretch, float metres) const {
  for (size_t s = 0; s + 1 < points_.size(); ++s)
    if (s != stretch && segmentDistance(p, points_[s], points_[s + 1]) < metres) return false;
  return true;
}

// Later kinds are tested against earlier ones, so passes, pits, fords and single rocks must keep
// this order. A spot that fails is dropped without an error, so the plan's counts are upper
// limits.
void RoutePlan::placeFeatures(const Numbers& n, uint32_t seed) {
  Random random(seed + 57);
  rocks_.clear();
  pits_.clear();
  fords_.clear();
  // Stretches long enough to hold a feature clear of their ends.
  std::vector<size_t> room;
  for (size_t s = 0; s + 1 < points_.size(); ++s) {
    Vec2 a = points_[s], b = points_[s + 1];
    if (!hairpin_[s] && std::hypot(b.x - a.x, b.y - a.y) > 2 * kPointClear + 12) room.push_back(s);
  }
  if (room.empty()) return;
  auto stretchLength = [&](size_t s) {
    return std::hypot(points_[s + 1].x - points_[s].x, points_[s + 1].y - points_[s].y);
  };
  const float verge = roadWidth_ / 2;
  std::vector<Vec2> passes;
  // Narrow passes, spread over the route, after a gentle turn and past the
  // middle of their stretch, where a driver coming out of the turn is back
  // on the line: three rocks a side.
  std::vector<size_t> gentle;
  for (size_t s : room)
    if (s > 0 && turnAt(s) < kPassTurn) gentle.push_back(s);
  for (int k = 0; k < n.narrows && !gentle.empty(); ++k) {
    // Takes the middle of the k-th equal share: 2 passes over 9 stretches use indices 2 and 6.
    size_t s = gentle[static_cast<size_t>(2 * k + 1) * gentle.size() / static_cast<size_t>(2 * n.narrows)];
    Vec2 a = points_[s], b = points_[s + 1];
    float mid = stretchLength(s) * 0.6f;
    // Recorded even if some of its rocks are then refused, so later features still keep off it.
    passes.push_back(along(a, b, mid, 0));
    for (float step : {-6.0f, 0.0f, 6.0f})
      for (float side : {-1.0f, 1.0f}) {
        Vec2 p = along(a, b, mid + step, side * (verge + kPassGap));
        if (clearOfOtherRoads(p, s, verge + 4) && pointDistance(p) >= kPointClear)
          rocks_.push_back({p, random.between(0, 360)});
      }
  }
  auto nearPass = [&](Vec2 p, float metres) {
    return std::any_of(passes.begin(), passes.end(),
                       [&](Vec2 q) { return std::hypot(p.x - q.x, p.y - q.y) < metres; });
  };
  // Mud pits across the road, between the passes.
  for (int k = 0; k < n.pits; ++k) {
    // The fords' spread moved on by one, wrapping at the end: over ten stretches 3 pits pick 2, 6
    // and 9, while 3 fords pick 1, 5 and 8.
    size_t pick = (static_cast<size_t>(2 * k + 1) * room.size() / static_cast<size_t>(2 * n.pits) + 1) % room.size();
    size_t s = room[pick];
    float radius = random.between(5, 7.5f);
    Vec2 p = along(points_[s], points_[s + 1], stretchLength(s) * random.between(0.35f, 0.65f), 0);
    if (pointDistance(p) < radius + 8 || nearPass(p, radius + 14) || !clearOfOtherRoads(p, s, radius + verge + 6))
      continue;
    pits_.push_back({p, radius});
  }
  // Fords, a third of the way along stretches between the pits'.
  const float fordSize = roadWidth_ + kFordWidth;
  auto nearWater = [&](Vec2 p, float metres) {
    for (const Pit& m : pits_)
      if (std::hypot(p.x - m.at.x, p.y - m.at.y) < m.radius + metres) return true;
    for (const Ford& f : fords_)
      if (std::hypot(p.x - f.at.x, p.y - f.at.y) < f.size + metres) return true;
    return false;
  };
  for (int k = 0; k < n.fords; ++k) {
    size_t s = room[static_cast<size_t>(2 * k + 1) * room.size() / static_cast<size_t>(2 * n.fords)];
    // With an 8 m road a ford is 16 m a side and must lie 24 m from the stretch before, which ends
    // where this one starts. At 0.3 of the length that takes at least 80 m.
    Vec2 p = along(points_[s], points_[s + 1], stretchLength(s) * 0.3f, 0);
    if (pointDistance(p) < fordSize + 4 || nearPass(p, fordSize + 10) || nearWater(p, 8) ||
        !clearOfOtherRoads(p, s, fordSize + verge + 4))
      continue;
    fords_.push_back({p, fordSize});
  }
  // Single rocks on the verges, off the line either side.
  size_t passRocks = rocks_.size();
  // Only a placed rock raises k; the cap of 20 tries for each rock wanted ends the loop on a
  // crowded route.
  for (int k = 0, tries = 0; k < n.rocks && tries < n.rocks * 20; ++tries) {
    size_t s = room[static_cast<size_t>(random.next() * static_cast<float>(room.size())) % room.size()];
    float len = stretchLength(s);
    float side = (random.next() < 0.5f ? -1.0f : 1.0f) * (verge + random.between(4, 8));
    // Under 48 m this range runs backwards; the 52 m length test below discards such a stretch.
    float from = random.between(kRockClear, len - kRockClear);
    // Out of a turn a vehicle swings wide: on that side rocks stand further
    // on, the further the sharper the turn.
    if (s > 0 && (side > 0) == (signedTurnAt(s) < 0)) {
      float turn = turnAt(s);
      if ((turn > kPassTurn && from < len * 0.75f) || (turn > kPassTurn / 2 && from < len * 0.5f)) continue;
    }
    Vec2 p = along(points_[s], points_[s + 1], from, side);
    bool crowded = false;
    for (size_t r = passRocks; r < rocks_.size(); ++r)
      crowded = crowded || std::hypot(p.x - rocks_[r].at.x, p.y - rocks_[r].at.y) < 8;
    if (crowded || len < 2 * kRockClear + 4 || pointDistance(p) < kRockClear || nearPass(p, 14) || !clearOfOtherRoads(p, s, verge + 5)) continue;
    if (nearWater(p, 3)) continue;
    rocks_.push_back({p, random.between(0, 360)});
    ++k;
  }
}

}  // namespace game
