// No way out of the world: on every course of both packs, a vehicle driven
// at full throttle off the road in each of the four directions stays over
// the course's ground (the bank and the walls at its edges hold it, or the
// recovery puts it back within 5 s), and the countdown stays in range.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Value.h"
#include "support/Subprocess.h"

namespace {

namespace fs = std::filesystem;

struct Pack {
  const char* name;
  const char* scene;
  int32_t mode;  // -1: the truck screens
  int levels;
};

// Full throttle at each heading in turn from the level's start; every 4 s
// the vehicle must be over the ground, or back on it within 5 s.
std::string offRoadRuns(const Pack& p, int level) {
  std::ostringstream s;
  s << "#! --pack " << p.name << " --scene " << p.scene << "\n";
  for (int heading : {0, 90, 180, 270}) {
    if (p.mode >= 0) {
      s << "store set SelectedMode int " << p.mode << "\n"
        << "store set SelectedLevelWRTMode" << p.mode << " int " << level << "\n"
        << "call Canvas GameController RestartBtnClicked\n"
        << "frames 2\n"
        << "until active Canvas/Objective within 13\n";
    } else {
      s << "store set Level_No int " << level << "\n"
        << "call GameManager GamePlayScript restart_btn\n"
        << "until active Canvas/ObjectivePanal within 3\n"
        << "call GameManager GamePlayScript Ok_btn\n";
    }
    s << "turn " << heading << "\n"
      << "drive 1 0\n";
    for (int i = 0; i < 6; ++i) s << "wait 4\nuntil inside within 5\n";
    if (p.mode >= 0) s << "expect field TimeManager.mins >= 0\nexpect field TimeManager.secs >= 0\n";
    s << "drive off\n";
  }
  return s.str();
}

class CourseEdges : public ::testing::TestWithParam<Pack> {};

}  // namespace

TEST_P(CourseEdges, FullThrottleOffTheRoadInFourDirectionsStaysOnTheGroundOrIsPutBackWithinFiveSeconds) {
  const Pack p = GetParam();
  fs::path dir = fs::temp_directory_path() / ("trekmoor-edges-" + std::to_string(::getpid()) + p.scene + p.name);
  fs::create_directories(dir);
  int first = p.mode >= 0 ? 0 : 1;
  for (int level = first; level < first + p.levels; ++level) {
    SCOPED_TRACE(std::string(p.name) + " " + p.scene + " level " + std::to_string(level));
    std::string script = (dir / ("level" + std::to_string(level) + ".scn")).string();
    std::ofstream(script) << offRoadRuns(p, level);
    auto r = testing_support::runGame({"--headless", "--content", TREKMOOR_CONTENT_DIR, "--script", script});
    EXPECT_EQ(r.exitCode, 0) << r.output;
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Courses, CourseEdges,
                         ::testing::Values(Pack{"main", "GamePlay", 0, 10}, Pack{"main", "GamePlay2", 1, 10},
                                           Pack{"main", "GamePlay3", 2, 10}, Pack{"main", "newmode", 3, 30},
                                           Pack{"trucks", "GamePlay", -1, 10}),
                         [](const auto& info) {
                           return std::string(info.param.name) + "_" + info.param.scene;
                         });
