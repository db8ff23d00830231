// UI commands joined into fewer draws: a command joins the last earlier
// draw of its texture and clip only when nothing drawn between them
// overlaps it, so every pixel keeps the order of its blends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/UiBatches.h"

namespace {

using engine::UiBatches;

const UiBatches::Box kScreen{0, 0, 100, 100};

struct Command {
  uintptr_t texture;
  UiBatches::Box reach;
  UiBatches::Box clip = kScreen;
};

struct BatchCase {
  const char* name;
  std::vector<Command> commands;
  // Per draw, the commands (by index) it draws, in order.
  std::vector<std::vector<unsigned>> draws;
};

// Each command's indices are 3 long at 3 x its place, so a span names its commands.
std::vector<std::vector<unsigned>> drawn(const std::vector<Command>& commands) {
  UiBatches batches;
  for (unsigned i = 0; i < commands.size(); ++i)
    batches.add({commands[i].texture, commands[i].clip, 0}, commands[i].reach, {i * 3, 3});
  std::vector<std::vector<unsigned>> out;
  for (const UiBatches::Draw& d : batches.draws()) {
    out.emplace_back();
    for (const UiBatches::Span& s : d.spans)
      for (unsigned c = s.offset / 3; c < (s.offset + s.count) / 3; ++c) out.back().push_back(c);
  }
  return out;
}

class UiBatchesJoin : public ::testing::TestWithParam<BatchCase> {};

TEST_P(UiBatchesJoin, KeepsTheOrderOfOverlappingCommands) { EXPECT_EQ(drawn(GetParam().commands), GetParam().draws); }

const UiBatches::Box kLeft{0, 0, 10, 10}, kRight{50, 0, 60, 10}, kLeftIcon{2, 2, 8, 8}, kRightIcon{52, 2, 58, 8};

INSTANTIATE_TEST_SUITE_P(
    Commands, UiBatchesJoin,
    ::testing::Values(
        BatchCase{"OneCommand", {{1, kLeft}}, {{0}}},
        BatchCase{"SameTextureInARow", {{1, kLeft}, {1, kRight}}, {{0, 1}}},
        // Two buttons, each a back and an icon: the backs go together, then the icons.
        BatchCase{"ButtonsSideBySide",
                  {{1, kLeft}, {2, kLeftIcon}, {1, kRight}, {2, kRightIcon}},
                  {{0, 2}, {1, 3}}},
        // The second back lies under the first icon: it must wait for it.
        BatchCase{"OverlapKeepsItsPlace", {{1, kLeft}, {2, kLeftIcon}, {1, {5, 5, 20, 20}}}, {{0}, {1}, {2}}},
        // Touching edges only: no pixel shared.
        BatchCase{"EdgesThatMeet", {{1, kLeft}, {2, {10, 0, 20, 10}}, {1, {20, 0, 30, 10}}}, {{0, 2}, {1}}},
        BatchCase{"OtherClipStaysApart", {{1, kLeft}, {1, kRight, {40, 0, 100, 100}}}, {{0}, {1}}},
        // Nothing may jump back past an overlapping draw to a match further back.
        BatchCase{"BlockedFurtherBack", {{1, kLeft}, {2, {0, 0, 100, 100}}, {3, kRight}, {1, kRight}}, {{0}, {1}, {2}, {3}}},
        // A joined draw grows: what overlaps the part that joined it waits.
        BatchCase{"GrownDrawBlocks", {{2, kLeft}, {1, kRight}, {1, {70, 0, 80, 10}}, {2, {72, 2, 78, 8}}},
                  {{0}, {1, 2}, {3}}}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

}  // namespace
