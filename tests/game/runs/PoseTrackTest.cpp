#include <gtest/gtest.h>

#include "game/runs/PoseTrack.h"

namespace {

using engine::Quat;
using engine::Vec3;
using game::Pose;
using game::PoseTrack;

// Samples every 4 steps: along +z at 1 m a sample, turning about y by 10
// degrees a sample; then put back 50 m aside (a recovery) and on again.
PoseTrack drive() {
  PoseTrack track;
  for (int i = 0; i < 5; ++i)
    track.add({{0, 0, static_cast<float>(i)}, Quat::angleAxis(10.0f * static_cast<float>(i), Vec3::up())});
  track.add({{50, 0, 4}, Quat::identity()});
  track.add({{50, 0, 5}, Quat::identity()});
  return track;
}

struct PoseCase {
  const char* name;
  double step;
  Vec3 position;
  float yawDegrees;
};

class PoseAtStep : public ::testing::TestWithParam<PoseCase> {};

TEST_P(PoseAtStep, IsWhereTheRunWas) {
  const PoseCase& c = GetParam();
  Pose p = drive().at(c.step);
  EXPECT_NEAR(p.position.x, c.position.x, 1e-4f);
  EXPECT_NEAR(p.position.y, c.position.y, 1e-4f);
  EXPECT_NEAR(p.position.z, c.position.z, 1e-4f);
  EXPECT_NEAR(engine::angleBetween(p.rotation, Quat::angleAxis(c.yawDegrees, Vec3::up())), 0, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Steps, PoseAtStep,
                         ::testing::Values(PoseCase{"BeforeTheStartHoldsTheFirst", -3, {0, 0, 0}, 0},
                                           PoseCase{"AtTheStart", 0, {0, 0, 0}, 0},
                                           PoseCase{"OnASample", 8, {0, 0, 2}, 20},
                                           // Even driving eases in step with the steps, ends included.
                                           PoseCase{"BetweenSamples", 9, {0, 0, 2.25f}, 22.5f},
                                           PoseCase{"BetweenTheFirstSamples", 2, {0, 0, 0.5f}, 5},
                                           PoseCase{"BeforeAPutBackStaysPut", 19, {0, 0, 4}, 40},
                                           PoseCase{"AtThePutBack", 20, {50, 0, 4}, 0},
                                           PoseCase{"AfterThePutBack", 22, {50, 0, 4.5f}, 0},
                                           PoseCase{"AfterTheEndHoldsTheLast", 400, {50, 0, 5}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PoseTrack, ReadsBackAsTheSameTrack) {
  PoseTrack track(4);
  // Orientations that do not fit the stored fractions exactly, and one
  // with a negative w (the same turn as its opposite).
  track.add({{1.5f, -2.25f, 1e6f}, Quat::euler(33.3f, 171.7f, -12.9f)});
  track.add({{-0.1f, 0, 3}, Quat{0.1f, 0.2f, 0.3f, -0.9f}.normalized()});
  track.add({{7, 8, 9}, Quat{0.5f, 0.5f, 0.5f, 0.5f}});
  std::string bytes;
  track.appendTo(bytes);
  ASSERT_EQ(bytes.size(), 3 * PoseTrack::kSampleBytes);
  PoseTrack back = PoseTrack::read(reinterpret_cast<const unsigned char*>(bytes.data()), 3, 4);
  EXPECT_EQ(back, track);
  std::string again;
  back.appendTo(again);
  EXPECT_EQ(again, bytes);
  // Kept to the stored precision, the turn is still the one given.
  EXPECT_LT(engine::angleBetween(back.at(0).rotation, Quat::euler(33.3f, 171.7f, -12.9f)), 0.1f);
}

}  // namespace
