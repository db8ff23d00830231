#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

class LevelCourses : public ::testing::TestWithParam<Mode> {};

}  // namespace

// Every level of every mode is a course the autopilot wins within its time
// limit, catching every coin bag on the way.
TEST_P(LevelCourses, TheAutopilotWinsEveryLevelInTimeWithEveryBag) {
  const Mode mode = GetParam();
  std::vector<Value> levels = levelsOf(mode.scene);
  ASSERT_GE(levels.size(), 3u);
  testing_support::TempFolder temp;
  fs::path dir = temp.path();
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(std::string(mode.scene) + " level " + std::to_string(i));
    const Value& level = levels[i];
    size_t bags = level.find("bags") ? level.find("bags")->asArray().size() : 0;
    bool cutscene = level.find("cutscene") && level.find("cutscene")->asBool();
    std::string script = (dir / ("level" + std::to_string(i) + ".scn")).string();
    std::ofstream(script) << "#! --scene " << mode.scene << "\n"
                          << "store set SelectedMode int " << mode.number << "\n"
                          << "store set SelectedLevelWRTMode" << mode.number << " int " << i << "\n"
                          << "call Canvas GameController RestartBtnClicked\n"
                          << "frames 2\n"
                          << (cutscene ? "wait 11.5\n" : "") << "autopilot on\n"
                          << "until active Canvas/Win within " << timeLimit(static_cast<int32_t>(i)) << "\n"
                          << "expect store Coins == " << 500 + 100 * std::max<size_t>(bags, 1) << "\n"
                          << "expect field Autopilot.stuck == 0\n";
    auto r = testing_support::runGame({"--headless", "--content", TREKMOOR_CONTENT_DIR, "--script", script});
    EXPECT_EQ(r.exitCode, 0) << r.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelCourses,
                         ::testing::Values(Mode{0, "GamePlay"}, Mode{1, "GamePlay2"}, Mode{2, "GamePlay3"},
                                           Mode{3, "newmode"}),
                         [](const auto& info) { return std::string(info.param.scene); });
