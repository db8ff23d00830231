/*
 * Lays routes from small JSON plans and measures the geometry that comes out: points, rocks, mud
 * pits, ground size and waves. Most tests share one demanding plan, kHard, and compare its numbers
 * with what the finished route holds. The distance helpers work on the ground plane, where a
 * Vec2's y is the world's z. A refused plan surfaces as an exception whose text names the field.
 */
#include "game/level/RoutePlan.h"

#include "engine/scene/ContentLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using game::RoutePlan;

namespace {

engine::Value plan(const std::string& json) {
  return engine::parseJson(json, "test");
}

// The callback throws, so a bad plan ends the construction at its first error, and the text takes
// the form "route.length: ..." that the refusal test looks for.
RoutePlan laid(const std::string& json, float roadWidth = 7) {
  return RoutePlan(plan(json), roadWidth, [](const std::string& key, const std::string& what) {
    throw std::runtime_error(key + ": " + what);
  });
}

float distance(engine::Vec2 a, engine::Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Projects p on the line and clamps the fraction to stay between the ends. From (0,0) to (10,0),
// the point (5,3) gives f = 0.5 and a distance of 3, while (14,3) gives 1.4, clamped to 1, and a
// distance of 5 from the end. The ends must differ, since the squared length is the divisor.
float lineDistance(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  float dx = b.x - a.x, dz = b.y - a.y, len2 = dx * dx + dz * dz;
  float f = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dz) / len2, 0.0f, 1.0f);
  return distance(p, {a.x + dx * f, a.y + dz * f});
}

// The least distance from p to any stretch of the route.
float routeDistance(const RoutePlan& r, engine::Vec2 p) {
  float best = 1e9f;
  // Writing i + 1 < size avoids the wrap that size - 1 would have on an empty list. With fewer
  // than two points the result stays at 1e9.
  for (size_t i = 0; i + 1 < r.points().size(); ++i)
    best = std::min(best, lineDistance(p, r.points()[i], r.points()[i + 1]));
  return best;
}

const char* kHard = R"({"seed": 9, "checkpoints": 16, "length": 2000, "bends": 0.8, "switchbacks": 4, "climb": 40,
                        "hills": 5, "narrows": 3, "rocks": 24, "mudPits": 4})";

}  // namespace

TEST(RoutePlan, TheSamePlanLaysTheSameRouteAndAnotherSeedAnother) {
  RoutePlan a = laid(kHard), b = laid(kHard);
  ASSERT_EQ(a.points().size(), b.points().size());
  for (size_t i = 0; i < a.points().size(); ++i) {
    // Compared exactly, without a tolerance: the same seed has to repeat the route to the last
    // bit.
    EXPECT_EQ(a.points()[i].x, b.points()[i].x);
    EXPECT_EQ(a.points()[i].y, b.points()[i].y);
  }
  ASSERT_EQ(a.rocks().size(), b.rocks().size());
  std::string other = kHard;
  // Replaces the nine characters of "seed": 9 as they are spelled in kHard. If the spacing there
  // changes, find returns npos and replace throws.
  other.replace(other.find("\"seed\": 9"), 9, "\"seed\": 10");
  RoutePlan c = laid(other);
  bool differs = false;
  for (size_t i = 0; i < a.points().size(); ++i) differs = differs || distance(a.points()[i], c.points()[i]) > 1;
  EXPECT_TRUE(differs);
}

// A start, the checkpoints and the goal, about the length asked, on ground
// sized to the route with its margin all round, first up the slope.
TEST(RoutePlan, TheRouteHasItsPointsAndLengthOnGroundSizedToIt) {
  RoutePlan r = laid(kHard);
  // 16 checkpoints plus the start and the goal.
  ASSERT_EQ(r.points().size(), 18u);
  float length = 0;
  engine::Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
  for (size_t i = 0; i < r.points().size(); ++i) {
    engine::Vec2 p = r.points()[i];
    if (i > 0) length += distance(r.points()[i - 1], p);
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  // The bends leave some play: anything from 1700 to 2300 metres passes.
  EXPECT_NEAR(length, 2000, 2000 * 0.15);
  EXPECT_FLOAT_EQ(low.x, 60);
  EXPECT_FLOAT_EQ(low.y, 60);
  EXPECT_NEAR(r.groundSize().x, high.x + 60, 1e-3);
  EXPECT_NEAR(r.groundSize().y, high.y + 60, 1e-3);
  EXPECT_FLOAT_EQ(r.points()[0].x, r.points()[1].x);  // the first stretch heads straight up (+z)
  EXPECT_GT(r.points()[1].y, r.points()[0].y);
}

TEST(RoutePlan, StretchesKeepApartAndHairpinsTurnBackUpTheSlope) {
  RoutePlan r = laid(kHard);
  const auto& p = r.points();
  // b starts two after a because neighbouring stretches share a point and so have no distance
  // between them.
  for (size_t a = 0; a + 1 < p.size(); ++a)
    for (size_t b = a + 2; b + 1 < p.size(); ++b) {
      SCOPED_TRACE("stretches " + std::to_string(a) + " and " + std::to_string(b));
      // Walks along stretch b in steps of a twentieth and measures each sample against the whole
      // of stretch a.
      for (float f = 0; f <= 1; f += 0.05f) {
        engine::Vec2 on{p[b].x + (p[b + 1].x - p[b].x) * f, p[b].y + (p[b + 1].y - p[b].y) * f};
        EXPECT_GE(lineDistance(on, p[a], p[a + 1]), RoutePlan::kClearance - 0.01f);
      }
    }
  // Each hairpin: a short stretch straight up between legs crossing the slope opposite ways.
  int hairpins = 0;
  for (size_t s = 1; s + 2 < p.size(); ++s) {
    engine::Vec2 in{p[s].x - p[s - 1].x, p[s].y - p[s - 1].y}, out{p[s + 2].x - p[s + 1].x, p[s + 2].y - p[s + 1].y};
    // The x values are compared exactly, since a stretch straight up the slope leaves x untouched.
    // Legs running in opposite directions across the slope have x parts of opposite sign, so their
    // product is negative.
    bool shortUp = std::fabs(distance(p[s], p[s + 1]) - RoutePlan::kHairpinMetres) < 0.01f && p[s].x == p[s + 1].x;
    if (shortUp && in.x * out.x < 0) ++hairpins;
  }
  EXPECT_EQ(hairpins, 4);
}

// Rocks stand off every road and away from the points where checkpoints are
// met; the passes' rocks stand close either side of their stretch; mud pits
// lie across the road.
TEST(RoutePlan, RocksAndPitsKeepOffTheLineAndAwayFromThePoints) {
  const float roadWidth = 7;
  RoutePlan r = laid(kHard, roadWidth);
  ASSERT_GE(r.rocks().size(), 24u);
  int close = 0;
  for (const RoutePlan::Rock& rock : r.rocks()) {
    float d = routeDistance(r, rock.at);
    // With a road 7 wide this is 5.5 metres from the centre line, or 2 metres off the road's edge.
    EXPECT_GE(d, roadWidth / 2 + 2) << rock.at.x << ", " << rock.at.y;
    for (const engine::Vec2& p : r.points()) EXPECT_GE(distance(rock.at, p), RoutePlan::kPointClear);
    // The gap counts from the road's edge, hence the half width. Other rocks may also land this
    // near, so the count below is checked as a minimum: 12, where all three passes asked for would
    // give 18.
    if (d < roadWidth / 2 + RoutePlan::kPassGap + 0.1f) ++close;
  }
  EXPECT_GE(close, 2 * 3 * 2);  // at least two passes of three rocks a side
  ASSERT_FALSE(r.mudPits().empty());
  for (const RoutePlan::Pit& pit : r.mudPits()) {
    // A pit's centre lies on the route itself, and the check below keeps its edge 8 metres short
    // of every point.
    EXPECT_LT(routeDistance(r, pit.at), 0.01f);
    for (const engine::Vec2& p : r.points()) EXPECT_GE(distance(pit.at, p), pit.radius + 8);
  }
}

TEST(RoutePlan, TheClimbAndHillsBecomeWavesOfTheGround) {
  RoutePlan flat = laid(R"({"checkpoints": 3, "length": 400})");
  EXPECT_TRUE(flat.waves().empty());
  RoutePlan hilly = laid(R"({"checkpoints": 3, "length": 400, "climb": 20, "hills": 4})");
  // The first wave is the climb and the other two share the hills.
  ASSERT_EQ(hilly.waves().size(), 3u);
  engine::Vec3 climb = hilly.waves()[0];
  // The wave's x is its height and its z the rate at which the sine runs along the slope.
  auto rise = [&](float z) { return climb.x * std::sin(climb.z * z); };
  float top = 0;
  for (const engine::Vec2& p : hilly.points()) top = std::max(top, p.y);
  // The climb of 20 is what the route gains from its start to its highest point, not from the edge
  // of the ground.
  EXPECT_NEAR(rise(top) - rise(hilly.points()[0].y), 20, 1e-3);
  // The two heights add up to the 4 asked for, so the hills together cannot rise above it.
  EXPECT_NEAR(hilly.waves()[1].x + hilly.waves()[2].x, 4, 1e-5);
}

TEST(RoutePlan, StartAtMovesTheLevelSoTheRouteStartsThere) {
  RoutePlan r = laid(R"({"checkpoints": 3, "length": 400, "startAt": [60, 40]})");
  // The points themselves stay where the plan laid them; only adding the offset brings the start
  // to (60, 40).
  EXPECT_FLOAT_EQ(r.points()[0].x + r.levelOffset().x, 60);
  EXPECT_FLOAT_EQ(r.points()[0].y + r.levelOffset().y, 40);
  EXPECT_EQ(laid(R"({"checkpoints": 3, "length": 400})").levelOffset().x, 0);
}

TEST(RoutePlan, BadPlansAreRefusedNamingTheField) {
  struct Case {
    const char* plan;
    const char* expected;
  } cases[] = {
      {R"({"checkpoints": 3})", "route.length: expected the route's length"},
      {R"({"checkpoints": 3, "length": 400, "wiggle": 1})", "route.wiggle: unknown route field"},
      {R"({"checkpoints": 3.5, "length": 400})", "route.checkpoints: expected a whole number"},
      {R"({"checkpoints": 3, "length": 400, "bends": 2})", "route.bends: expected a number from 0 to 1"},
      {R"({"checkpoints": 20, "length": 400})", "route.length: too short for 20 checkpoints"},
      {R"({"checkpoints": 4, "length": 900, "switchbacks": 3})", "route.switchbacks: too many hairpins"},
      {R"({"checkpoints": 3, "length": 400, "startAt": [60]})", "route.startAt: expected [x, z]"},
      {R"([1, 2])", "route: expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    try {
      laid(c.plan);
      // Reached only when the constructor did not throw, so a plan that slips through is reported
      // and the next case still runs.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}
