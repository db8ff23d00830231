// Pictures halved for the mipmap levels of textures: the sizes of the chain
// and the mean each pixel takes, odd sides included.
#include <gtest/gtest.h>

#include "engine/assets/Picture.h"

namespace {

// A picture whose red channel is `red` (rows from the top), the rest fixed.
engine::Picture redPicture(int width, int height, const std::vector<uint8_t>& red) {
  engine::Picture p{width, height, {}};
  for (uint8_t r : red) p.rgba.insert(p.rgba.end(), {r, 10, 200, 255});
  return p;
}

std::vector<uint8_t> redOf(const engine::Picture& p) {
  std::vector<uint8_t> red;
  for (size_t i = 0; i < p.rgba.size(); i += 4) red.push_back(p.rgba[i]);
  return red;
}

struct HalvedCase {
  const char* name;
  int width, height;
  std::vector<uint8_t> red;
  int halfWidth, halfHeight;
  std::vector<uint8_t> halfRed;
};

class PictureHalved : public ::testing::TestWithParam<HalvedCase> {};

TEST_P(PictureHalved, TakesTheMeanOfThePixelsEachCovers) {
  const HalvedCase& c = GetParam();
  engine::Picture half = redPicture(c.width, c.height, c.red).halved();
  EXPECT_EQ(half.width, c.halfWidth);
  EXPECT_EQ(half.height, c.halfHeight);
  ASSERT_EQ(half.rgba.size(), static_cast<size_t>(c.halfWidth * c.halfHeight * 4));
  EXPECT_EQ(redOf(half), c.halfRed);
  for (size_t i = 0; i < half.rgba.size(); i += 4) {  // the channels that do not change stay put
    EXPECT_EQ(half.rgba[i + 1], 10);
    EXPECT_EQ(half.rgba[i + 2], 200);
    EXPECT_EQ(half.rgba[i + 3], 255);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureHalved,
    ::testing::Values(
        HalvedCase{"FourByTwo", 4, 2, {0, 4, 100, 200, 8, 12, 100, 0}, 2, 1, {6, 100}},
        HalvedCase{"HalfWayRoundsUp", 2, 1, {1, 2}, 1, 1, {2}},
        HalvedCase{"OddWidthLastColumnJoinsItsNeighbours", 3, 2, {0, 0, 90, 0, 0, 90}, 1, 1, {30}},
        HalvedCase{"FiveWideThreeTakenByTheLast", 5, 1, {10, 20, 30, 40, 50}, 2, 1, {15, 40}},
        HalvedCase{"OneColumnHalvesItsRowsOnly", 1, 4, {0, 2, 100, 102}, 1, 2, {1, 101}},
        HalvedCase{"OnePixelStaysOne", 1, 1, {77}, 1, 1, {77}}),
    [](const ::testing::TestParamInfo<HalvedCase>& info) { return std::string(info.param.name); });

TEST(PictureHalvedChain, EndsAtOnePixelWithTheMeanOfTheWhole) {
  std::vector<uint8_t> red;
  for (int i = 0; i < 64; ++i) red.push_back(static_cast<uint8_t>(i * 4));
  engine::Picture p = redPicture(16, 4, red);
  std::vector<std::pair<int, int>> sizes;
  while (p.width > 1 || p.height > 1) {
    p = p.halved();
    sizes.emplace_back(p.width, p.height);
  }
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{8, 2}, {4, 1}, {2, 1}, {1, 1}}));
  EXPECT_NEAR(p.rgba[0], 126, 1);  // the mean of 0, 4, ..., 252
}

}  // namespace
