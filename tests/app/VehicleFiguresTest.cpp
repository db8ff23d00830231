/*
 * Measures the garage's vehicles and holds the figures to what the game promises of them: how the
 * buggy and the hauler compare, that no two vehicles are alike, that the stored file is up to
 * date, and that the garage's bars follow the figures. The tests read one list from measured(), so
 * the measuring is done once per process. Vehicles are matched by their place in that list, so the
 * stored figures and the bar fills must come in the same order and number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/VehicleProvingGround.h"
#include "engine/scene/ContentLibrary.h"
#include "game/garage/GarageCatalog.h"
#include "game/garage/MeasuredStats.h"

namespace {

using platform::VehicleFigures;

// Places in measured(), so a new order of the garage changes which vehicles these stand for.
constexpr size_t kBuggy = 2, kHauler = 4;

// The static is filled on the first call and kept until the process ends; tests run in separate
// processes each measure again.
const std::vector<app::MeasuredVehicle>& measured() {
  static const auto m = app::VehicleProvingGround::measureGarage(TREKMOOR_CONTENT_DIR);
  return m;
}

// A std::function lets a plain field and a method such as powerToWeight() be given alike. The name
// ends the test's name, so it must be unique in its suite and hold only letters, digits and
// underscores.
struct Ranking {
  const char* name;
  std::function<float(const VehicleFigures&)> figure;
  bool buggyHigher;
};

class BuggyAgainstHauler : public ::testing::TestWithParam<Ranking> {};

struct Stat {
  const char* name;
  std::function<float(const VehicleFigures&)> figure;  // higher is better
  std::function<float(const game::StatFills&)> bar;
};

class StatBars : public ::testing::TestWithParam<Stat> {};

}  // namespace

// The buggy is the quick, light one; the hauler the slow, heavy one.
TEST_P(BuggyAgainstHauler, RankAsTheirNamesPromise) {
  ASSERT_GT(measured().size(), kHauler);
  float buggy = GetParam().figure(measured()[kBuggy].figures);
  float hauler = GetParam().figure(measured()[kHauler].figures);
  if (GetParam().buggyHigher)
    EXPECT_GT(buggy, hauler);
  else
    EXPECT_LT(buggy, hauler);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, BuggyAgainstHauler,
    ::testing::Values(Ranking{"TopSpeed", [](const VehicleFigures& f) { return f.topKmh; }, true},
                      Ranking{"ZeroTo100", [](const VehicleFigures& f) { return f.zeroTo100; }, false},
                      Ranking{"StopFrom100", [](const VehicleFigures& f) { return f.brake100; }, false},
                      Ranking{"PowerToWeight", [](const VehicleFigures& f) { return f.powerToWeight(); }, true},
                      Ranking{"Mass", [](const VehicleFigures& f) { return f.massKg; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// No two vehicles of the garage drive alike: each pair is at least 10% apart
// in the time to 100 km/h or in top speed.
TEST(VehicleFigures, NoTwoVehiclesAreWithinTenPercentOnBothAccelerationAndTopSpeed) {
  // The gap is held against the smaller value: 100 and 112 are apart (12 against 10), 100 and 108
  // are not (8 against 10).
  auto apart = [](float a, float b) { return std::fabs(a - b) >= 0.1f * std::min(a, b); };
  const auto& m = measured();
  for (size_t i = 0; i < m.size(); ++i) {
    // A time of 0 would pass as apart from any other, because a tenth of the smaller value is then
    // 0.
    EXPECT_GT(m[i].figures.zeroTo100, 0) << m[i].prefab << " reaches 100 km/h";
    for (size_t j = i + 1; j < m.size(); ++j)
      EXPECT_TRUE(apart(m[i].figures.zeroTo100, m[j].figures.zeroTo100) ||
                  apart(m[i].figures.topKmh, m[j].figures.topKmh))
          << m[i].prefab << " and " << m[j].prefab;
  }
}

// The garage draws its bars from content/vehicle-figures.json: it must be
// what the vehicles measure now (run trekmoor --measure-vehicles after tuning).
TEST(VehicleFigures, TheFiguresFileIsWhatTheVehiclesMeasureNow) {
  engine::ContentLibrary content(TREKMOOR_CONTENT_DIR);
  auto stored = game::MeasuredStats::read(content, game::GarageCatalog::read(content));
  // Stops here if the two lists differ in length, as the loop reads both by index.
  ASSERT_EQ(stored.size(), measured().size());
  for (size_t i = 0; i < stored.size(); ++i) {
    const VehicleFigures &a = stored[i], &b = measured()[i].figures;
    SCOPED_TRACE(measured()[i].prefab);
    EXPECT_NEAR(a.zeroTo100, b.zeroTo100, 0.01f);
    EXPECT_NEAR(a.topKmh, b.topKmh, 0.1f);
    EXPECT_NEAR(a.brake100, b.brake100, 0.1f);
    EXPECT_NEAR(a.peakPowerKw, b.peakPowerKw, 0.1f);
    EXPECT_NEAR(a.stability(), b.stability(), 0.05f);
  }
}

// Each bar orders the vehicles as its figure does, the best full and the
// worst at the least fill.
TEST_P(StatBars, OrderTheVehiclesAsTheFiguresDo) {
  std::vector<VehicleFigures> figures;
  for (const auto& m : measured()) figures.push_back(m.figures);
  auto fills = game::MeasuredStats::fills(figures);
  ASSERT_EQ(fills.size(), figures.size());
  float best = 0, least = 1;
  for (size_t i = 0; i < figures.size(); ++i) {
    best = std::max(best, GetParam().bar(fills[i]));
    least = std::min(least, GetParam().bar(fills[i]));
    for (size_t j = 0; j < figures.size(); ++j) {
      // Each pair is seen both ways round, so one strict test is enough; equal figures ask nothing
      // of their bars.
      if (GetParam().figure(figures[i]) > GetParam().figure(figures[j])) {
        EXPECT_GT(GetParam().bar(fills[i]), GetParam().bar(fills[j])) << measured()[i].prefab << " over "
                                                                       << measured()[j].prefab;
      }
    }
  }
  // The ends must be met, not just kept to: a fill above 1 or below kLeast fails here too.
  EXPECT_FLOAT_EQ(best, 1);
  EXPECT_FLOAT_EQ(least, game::MeasuredStats::kLeast);
}

// The time to 100 km/h is negated to make higher better: 5 s and 8 s become -5 and -8, and the
// quicker vehicle comes out ahead.
INSTANTIATE_TEST_SUITE_P(
    Bars, StatBars,
    ::testing::Values(Stat{"Speed", [](const VehicleFigures& f) { return f.topKmh; },
                           [](const game::StatFills& s) { return s.speed; }},
                      Stat{"Power", [](const VehicleFigures& f) { return f.powerToWeight(); },
                           [](const game::StatFills& s) { return s.power; }},
                      Stat{"Acceleration", [](const VehicleFigures& f) { return -f.zeroTo100; },
                           [](const game::StatFills& s) { return s.acceleration; }},
                      Stat{"Stability", [](const VehicleFigures& f) { return f.stability(); },
                           [](const game::StatFills& s) { return s.stability; }}),
    [](const auto& info) { return std::string(info.param.name); });
