/*
 * Checks rotations by what they do to direction vectors, and the random source by its range,
 * evenness and repeatability.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

using engine::Quat;
using engine::Vec3;

namespace {
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Math, EulerAnglesRoundTripAndTurnForwardAsExpected) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{350, 90, 0}, Vec3{0, 270, 45}, Vec3{80, 10, 300}}) {
    Quat q = Quat::euler(e);
    Quat back = Quat::euler(q.eulerAngles());
    // Different Euler angles can describe one rotation, so the turned axes are compared instead of
    // the angles.
    for (Vec3 v : {Vec3::forward(), Vec3::up(), Vec3::right()}) expectNear(q * v, back * v, 1e-3f);
  }
  expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), {1, 0, 0});
  expectNear(Quat::euler(-90, 0, 0) * Vec3::forward(), {0, 1, 0});
}

TEST(Math, LookRotationFacesItsDirectionWithUpKeptUp) {
  for (Vec3 d : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{1, 1, 1}, Vec3{-3, 0.5f, 2}}) {
    Quat q = Quat::lookRotation(d);
    expectNear(q * Vec3::forward(), engine::normalize(d));
    // A right vector level with the ground means the rotation adds no roll. None of the directions
    // is vertical, where this would be ambiguous.
    EXPECT_NEAR(engine::dot(q * Vec3::right(), Vec3::up()), 0, 1e-4f);
  }
}

TEST(Math, SlerpGoesPartWayAndClampsItsFraction) {
  Quat a = Quat::identity(), b = Quat::euler(0, 90, 0);
  EXPECT_NEAR(engine::angleBetween(Quat::slerp(a, b, 0.5f), Quat::euler(0, 45, 0)), 0, 0.01f);
  // A fraction of 5 counts as 1 and so ends at b, with no overshoot.
  EXPECT_NEAR(engine::angleBetween(Quat::slerp(a, b, 5.0f), b), 0, 0.01f);
}

TEST(Random, IntegerRangeIncludesMinExcludesMaxAndIsEven) {
  engine::RandomSource r(42);
  int counts[4] = {};
  for (int i = 0; i < 40000; ++i) {
    int v = r.range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    ++counts[v];
  }
  // The expected count is 40000 / 4 = 10000 with a standard deviation near 87, so 400 leaves ample
  // room. The fixed seed makes the outcome repeatable.
  for (int c : counts) EXPECT_NEAR(c, 10000, 400);
  // An empty or reversed range returns its minimum.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 3), 5);
  engine::RandomSource a(9), b(9);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.next(), b.next());
}
