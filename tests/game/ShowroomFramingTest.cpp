#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/garage/ShowroomFraming.h"

namespace {

float halfTan(float degrees) {
  return std::tan(degrees * std::numbers::pi_v<float> / 360);
}

}  // namespace

// A screen narrower than 16:9 shows the width a 16:9 one does; 16:9 and wider keep the authored height.
TEST(ShowroomFraming, NarrowScreensKeepTheWidthOfTheWideView) {
  struct Case {
    float aspect;
    bool keepsHeight;
  };
  const float wide = 16.0f / 9;
  for (const Case& c : {Case{wide, true}, Case{21.0f / 9, true}, Case{4.0f / 3, false}, Case{1, false}}) {
    float fov = game::ShowroomFraming::verticalFor(50, c.aspect);
    if (c.keepsHeight) {
      EXPECT_FLOAT_EQ(fov, 50) << c.aspect;
    } else {
      EXPECT_NEAR(halfTan(fov) * c.aspect, halfTan(50) * wide, 1e-4) << c.aspect;
    }
  }
}
