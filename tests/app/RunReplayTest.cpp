/*
 * Records autopilot drives with the real game and plays the run files back in fresh processes. The
 * fixture gives each test a folder; record() writes a script there, runs it and returns the run
 * file, and replay() feeds a file to the game. The tests then compare outcomes, change the frame
 * rate, or damage the bytes to see them refused or skipped. Exit codes tell the cases apart: 0 for
 * a faithful replay, 1 for a changed course, 2 for a file that can't be read as a run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Subprocess.h"

namespace {

namespace fs = std::filesystem;

struct Level {
  std::string name;
  std::string script;  // the autopilot's drive of it
};

// The mode and level go into the store before the restart click, so that the level started is the
// one chosen. Levels count from 0.
std::string careerLevel(int level) {
  return "#! --scene GamePlay\n"
         "store set SelectedMode int 0\n"
         "store set SelectedLevelWRTMode0 int " +
         std::to_string(level) +
         "\n"
         "call Canvas GameController RestartBtnClicked\n"
         "frames 2\n"
         "autopilot on\n"
         "until active Canvas/Win within 400\n";
}

// Truck levels count from 1. The objective panel has to be up before its button is pressed, and
// the autopilot starts only after that.
std::string truckLevel(int level) {
  return "#! --pack trucks --scene GamePlay\n"
         "store set Level_No int " +
         std::to_string(level) +
         "\n"
         "until active Canvas/ObjectivePanal within 3\n"
         "press Canvas/ObjectivePanal/Box/Ok\n"
         "autopilot on\n"
         "until active Canvas/LevelCompletePanal within 200\n";
}

class RunFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and test name keep tests that run side by side out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("trekmoor-runs-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process number can come round again after a run that never reached TearDown, so leftovers
    // are cleared first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Drives `script` with --record and returns the one run file it left.
  std::string record(const std::string& name, const std::string& script, int fps = 60) {
    fs::path scn = dir_ / (name + ".scn"), runs = dir_ / name;
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the game starts.
    std::ofstream(scn) << script;
    auto r = testing_support::runGame({"--headless", "--content", TREKMOOR_CONTENT_DIR, "--fps", std::to_string(fps),
                                       "--script", scn.string(), "--record", runs.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<fs::path> files;
    // Iterating over a folder that doesn't exist would throw; this way a run that recorded nothing
    // shows up as a count of 0.
    if (fs::is_directory(runs))
      for (const auto& e : fs::directory_iterator(runs)) files.push_back(e.path());
    EXPECT_EQ(files.size(), 1u) << name;
    // An empty name tells the caller that there is nothing to replay; the failure is already
    // noted.
    return files.empty() ? std::string() : files[0].string();
  }

  static testing_support::ProcessResult replay(const std::string& file, int fps = 0) {
    std::vector<std::string> args{"--headless", "--content", TREKMOOR_CONTENT_DIR, "--replay", file};
    // 0 leaves the option out, so the game uses its own default rate.
    if (fps) args.insert(args.end(), {"--fps", std::to_string(fps)});
    return testing_support::runGame(args);
  }

  static std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
};

}  // namespace

// The autopilot's run of every career level and every truck level, driven
// again from its inputs alone, ends the same way at the same physics step.
TEST_F(RunFolder, EveryLevelOfTheCareerAndTheTruckPackReplaysExactly) {
  std::vector<Level> levels;
  for (int i = 0; i < 10; ++i) levels.push_back({"career" + std::to_string(i), careerLevel(i)});
  for (int i = 1; i <= 10; ++i) levels.push_back({"trucks" + std::to_string(i), truckLevel(i)});
  for (const Level& level : levels) {
    SCOPED_TRACE(level.name);
    std::string file = record(level.name, level.script);
    // Goes on to the next level, so one lost recording doesn't hide the results of the others.
    if (file.empty()) continue;
    EXPECT_NE(bytesOf(file).find("\"outcome\":\"win\""), std::string::npos);
    auto r = replay(file);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(": win in "), std::string::npos) << r.output;
  }
}

TEST_F(RunFolder, ARunRecordedAtThirtyFramesReplaysAtOneHundredFortyFour) {
  std::string file = record("career3", careerLevel(3), 30);
  ASSERT_FALSE(file.empty());
  // With 50 physics steps a second, a frame at 30 holds one or two steps, while at 144 many hold
  // none. Inputs tied to frames rather than steps would drift apart here.
  auto r = replay(file, 144);
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

// A course edited since the run was recorded is refused by name; a cut or
// foreign file is skipped; neither is played.
TEST_F(RunFolder, AChangedCourseIsRefusedAndACutFileSkipped) {
  std::string file = record("career1", careerLevel(1));
  ASSERT_FALSE(file.empty());
  std::string bytes = bytesOf(file);
  // The searched text is 10 characters long, so this is the index of the value's first character.
  size_t course = bytes.find("\"course\":\"") + 10;
  std::string changed = bytes;
  // Swaps in a different digit whatever was there, and keeps the length, so the file still reads
  // as a whole run.
  changed[course] = changed[course] == '0' ? '1' : '0';
  std::ofstream(dir_ / "changed.run", std::ios::binary) << changed;
  auto r = replay((dir_ / "changed.run").string());
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("the course of level 1 of mode 0 (GamePlay) has changed"), std::string::npos) << r.output;

  // Only the last 7 bytes are missing: the start is intact, so the loss can be noticed only by
  // checking the end.
  std::ofstream(dir_ / "cut.run", std::ios::binary) << bytes.substr(0, bytes.size() - 7);
  r = replay((dir_ / "cut.run").string());
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("skipped"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("cut short"), std::string::npos) << r.output;

  // The first bytes are those of a zip archive. The space after \x04 also ends the escape.
  std::ofstream(dir_ / "foreign.run", std::ios::binary) << "PK\x03\x04 not a run";
  r = replay((dir_ / "foreign.run").string());
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("not a run file"), std::string::npos) << r.output;
}

// Damaged files among the kept runs are skipped with a line, never a crash,
// and left where they are.
TEST_F(RunFolder, DamagedKeptRunsAreSkippedAndLeftAlone) {
  fs::path data = dir_ / "data";
  fs::create_directories(data / "runs");
  // A proper first line, then JSON that breaks off inside an object.
  std::ofstream(data / "runs" / "run-000007.run", std::ios::binary) << "trekmoor-run 1\n{\"pack\":";
  // The literal is split because E is a hex digit and would otherwise be read as part of the
  // escape.
  std::ofstream(data / "runs" / "run-000008.run", std::ios::binary) << "\x7f" "ELF";
  fs::path scn = dir_ / "win.scn";
  std::ofstream(scn) << careerLevel(0);
  auto r = testing_support::runGame(
      {"--headless", "--content", TREKMOOR_CONTENT_DIR, "--script", scn.string(), "--data-dir", data.string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(data / "runs" / "run-000007.run"));
  EXPECT_TRUE(fs::exists(data / "runs" / "run-000008.run"));
  // Damaged files still hold their numbers: with 7 and 8 taken, the new run gets 9 and overwrites
  // neither.
  EXPECT_TRUE(fs::exists(data / "runs" / "run-000009.run"));  // the new run, numbered after them
  // The win is also entered among the best times, here for level 0 of mode 0.
  EXPECT_NE(bytesOf((data / "best-times.json").string()).find("\"main/0/0\":"), std::string::npos);
}
