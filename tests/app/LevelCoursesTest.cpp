#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

#include "engine/core/Value.h"
#include "engine/scene/ContentLibrary.h"
#include "game/level/TimeManager.h"
#include "support/Subprocess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Value;

struct Mode {
  int32_t number;
  const char* scene;
};

// The level descriptions of a gameplay scene, in level order.
std::vector<Value> levelsOf(const std::string& scene) {
  std::ifstream in(std::string(TREKMOOR_CONTENT_DIR) + "/scenes/main/" + scene + ".json");
  std::stringstream text;
  text << in.rdbuf();
  Value file = engine::parseJson(text.str(), scene);
  for (const Value& o : file.find("objects")->asArray())
    if (const Value* name = o.find("name"); name && name->asString() == "Levels") return o.find("children")->asArray();
  return {};
}

// Game seconds until the countdown of `level` runs out: the first part minute
// lasts its seconds less one, every later minute 58 s.
double timeLimit(int32_t level) {
  const game::TimeManager::Limit* limit = game::TimeManager::limitFor(level);
  int32_t mins = limit ? limit->mins : 6;  // the scenes' own limit past the table: 6:30
  float secs = limit ? limit->secs : 30;
  return secs - 1 + 58.0 * mins;
}

// Game seconds the autopilot drove, from its first look for a target to the
// win's analytics event, read from a run's transcript; none without a win.
std::optional<double> drivingTime(const fs::path& transcript) {
  std::ifstream in(transcript);
  std::optional<double> from, to;
  for (std::string line; std::getline(in, line);) {
    Value v = engine::parseJson(line, transcript.string());
    const std::string type = v.find("type")->asString();
    double game = v.find("game")->asNumber();
    if (type == "autopilot" && !from) from = game;
    const Value* name = v.find("name");
    if (type == "analytics" && name && name->asString().rfind("GameComplete", 0) == 0) to = game;
  }
  if (!from || !to) return std::nullopt;
  return *to - *from;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class LevelCourses : public ::testing::TestWithParam<Mode> {};

}  // namespace

// Every level of every mode is a course the jeep's autopilot wins within its
// time limit, catching every coin bag on the way. The courses grow harder
// through a mode: in its hardest third (the last levels) the autopilot
// needs 40-65% of the limit in the middle case, so that a careful player
// has room but must keep going. Each level's share is in the output.
TEST_P(LevelCourses, TheAutopilotWinsEveryLevelInTimeWithEveryBag) {
  constexpr double kHardLeast = 0.40, kHardMost = 0.65;
  const Mode mode = GetParam();
  std::vector<Value> levels = levelsOf(mode.scene);
  ASSERT_GE(levels.size(), 3u);
  testing_support::TempFolder temp;
  fs::path dir = temp.path();
  std::vector<double> shares;
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(std::string(mode.scene) + " level " + std::to_string(i));
    const Value& level = levels[i];
    size_t bags = level.find("bags") ? level.find("bags")->asArray().size() : 0;
    bool cutscene = level.find("cutscene") && level.find("cutscene")->asBool();
    std::string script = (dir / ("level" + std::to_string(i) + ".scn")).string();
    fs::path transcript = dir / ("level" + std::to_string(i) + ".jsonl");
    double limit = timeLimit(static_cast<int32_t>(i));
    std::ofstream(script) << "#! --scene " << mode.scene << "\n"
                          << "store set SelectedMode int " << mode.number << "\n"
                          << "store set VehicleSelected int 0\n"  // the jeep
                          << "store set SelectedLevelWRTMode" << mode.number << " int " << i << "\n"
                          << "call Canvas GameController RestartBtnClicked\n"
                          << "frames 2\n"
                          << (cutscene ? "wait 11.5\n" : "") << "autopilot on\n"
                          << "until active Canvas/Win within " << limit << "\n"
                          << "expect store Coins == " << 500 + 100 * std::max<size_t>(bags, 1) << "\n"
                          << "expect field Autopilot.stuck == 0\n";
    auto r = testing_support::runGame(
        {"--headless", "--content", TREKMOOR_CONTENT_DIR, "--script", script, "--transcript", transcript.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::optional<double> used = drivingTime(transcript);
    ASSERT_TRUE(used.has_value()) << "no win in " << transcript;
    shares.push_back(*used / limit);
    std::cout << mode.scene << " level " << i << ": " << std::fixed << std::setprecision(1) << *used << " s of "
              << limit << " s (" << std::setprecision(0) << 100 * shares.back() << "%)\n";
  }
  size_t hardest = (shares.size() + 2) / 3;
  double middle = median({shares.end() - static_cast<std::ptrdiff_t>(hardest), shares.end()});
  std::cout << mode.scene << " hardest " << hardest << " levels: median " << std::setprecision(0) << 100 * middle
            << "% of the limit\n";
  EXPECT_GE(middle, kHardLeast);
  EXPECT_LE(middle, kHardMost);
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelCourses,
                         ::testing::Values(Mode{0, "GamePlay"}, Mode{1, "GamePlay2"}, Mode{2, "GamePlay3"},
                                           Mode{3, "newmode"}),
                         [](const auto& info) { return std::string(info.param.scene); });
