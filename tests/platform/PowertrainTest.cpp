#include "platform/drive/Powertrain.h"

#include <gtest/gtest.h>

namespace {

using platform::EngineTuning;
using platform::GearboxTuning;
using platform::Powertrain;

constexpr float kRadius = 0.4f;
constexpr float kStep = 0.02f;

struct CurvePoint {
  const char* name;
  float rpm;
  float share;  // of the peak torque
};

class TorqueCurve : public ::testing::TestWithParam<CurvePoint> {};

}  // namespace

// 900 idle at 60%, the peak at 3500, the redline at 6000 at 75%, cut beyond.
TEST_P(TorqueCurve, FollowsTheEngineShape) {
  Powertrain p(EngineTuning{200, 900, 3500, 6000, 0.6f, 0.75f}, GearboxTuning{});
  EXPECT_NEAR(p.torqueAt(GetParam().rpm), 200 * GetParam().share, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Points, TorqueCurve,
                         ::testing::Values(CurvePoint{"BelowIdle", 500, 0.6f}, CurvePoint{"Idle", 900, 0.6f},
                                           CurvePoint{"HalfwayUp", 2200, 0.8f}, CurvePoint{"Peak", 3500, 1},
                                           CurvePoint{"HalfwayDown", 4750, 0.875f},
                                           CurvePoint{"JustBelowRedline", 5999, 0.75f},
                                           CurvePoint{"Redline", 6000, 0}, CurvePoint{"Beyond", 7000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Speeding up at full throttle it shifts up one gear at a time near the
// redline, cuts the drive for the shift time, then pulls on in the next gear.
TEST(Powertrain, ShiftsUpAtTheShiftPointWithAShortPauseInTheDrive) {
  GearboxTuning box;
  box.shiftTime = 0.2f;
  Powertrain p(EngineTuning{}, box);
  float speed = 0;
  int shifts = 0;
  float cut = 0;
  float top = p.redlineSpeed(p.gearCount(), kRadius);
  for (int i = 0; i < 20000 && speed < top * 0.95f; ++i) {
    int before = p.gear();
    bool wasShifting = p.shifting();
    float force = p.step(speed, 1, kRadius, kStep);
    if (p.gear() != before) {
      EXPECT_EQ(p.gear(), before + 1);
      EXPECT_EQ(force, 0) << "no drive while the clutch is out";
      ++shifts;
    }
    if (force == 0) {
      EXPECT_TRUE(p.shifting() || wasShifting);
      cut += kStep;
    }
    EXPECT_LE(p.rpm(), 6000);
    speed += 0.02f;  // the road speed climbs steadily, whatever the drive
  }
  EXPECT_EQ(shifts, p.gearCount() - 1);
  EXPECT_NEAR(cut, shifts * 0.2f, shifts * kStep + 1e-3f);
}

// Slowing down it shifts down, and never into a gear that would over-rev.
TEST(Powertrain, ShiftsDownWhenTheRevsFallWithoutOverRevving) {
  Powertrain p(EngineTuning{}, GearboxTuning{});
  float speed = 0;
  while (p.gear() < p.gearCount() && speed < 80) p.step(speed += 0.05f, 1, kRadius, kStep);
  ASSERT_EQ(p.gear(), p.gearCount());
  while (speed > 0.5f) {
    p.step(speed -= 0.05f, 0, kRadius, kStep);
    EXPECT_LT(p.rpm(), 6000 * 0.95f);
  }
  EXPECT_EQ(p.gear(), 1);
}

// At the top gear's redline the limiter cuts the drive; pulling away the
// clutch slips, so the revolutions sit above the wheels' and the drive pulls.
TEST(Powertrain, TheLimiterCutsAtTheRedlineAndTheClutchSlipsPullingAway) {
  Powertrain p(EngineTuning{}, GearboxTuning{});
  float top = p.redlineSpeed(p.gearCount(), kRadius);
  while (p.gear() < p.gearCount()) p.step(top * 0.97f, 1, kRadius, kStep);
  for (int i = 0; i < 50; ++i) p.step(top * 0.97f, 1, kRadius, kStep);
  EXPECT_GT(p.step(top * 0.97f, 1, kRadius, kStep), 0);
  EXPECT_EQ(p.step(top * 1.01f, 1, kRadius, kStep), 0);
  EXPECT_FLOAT_EQ(p.revShare(), 1);

  Powertrain fresh(EngineTuning{}, GearboxTuning{});
  EXPECT_GT(fresh.step(0, 1, kRadius, kStep), 0);
  EXPECT_NEAR(fresh.rpm(), 0.5f * 6000, 1);
  fresh.step(0, 0, kRadius, kStep);
  EXPECT_NEAR(fresh.rpm(), 900, 1) << "back to idle with the throttle off";
}

// Peak power is torque times revolutions at its best.
TEST(Powertrain, PeakPowerIsTheBestOfTorqueTimesRevs) {
  Powertrain flat(EngineTuning{100, 1000, 1000, 6000, 1, 1}, GearboxTuning{});
  EXPECT_NEAR(flat.peakPowerWatts(), 100 * 5950 * 2 * 3.14159265f / 60, 100);
}
