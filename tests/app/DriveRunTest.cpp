/*
 * Runs the game as a child process on the test course and reads what it recorded. transcriptOf()
 * runs a script and returns the transcript's lines, triggers() keeps the trigger events in order,
 * and the tests check their phases and counts. The last test looks at the process's exit code and
 * output instead, as its script is turned down.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Subprocess.h"
#include "support/TempFolder.h"

using testing_support::runGame;

namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& rel) {
  return std::string(TREKMOOR_FIXTURES_DIR) + "/" + rel;
}
std::string scenario(const std::string& rel) {
  return std::string(TREKMOOR_FIXTURES_DIR) + "/../scenarios/" + rel;
}

std::vector<std::string> lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// A course run's transcript, written to a fresh file.
std::vector<std::string> transcriptOf(const std::string& script, const std::string& name) {
  // The folder belongs to this call: the lines are in memory before it goes out of scope, and two
  // runs never share an output file.
  testing_support::TempFolder dir;
  std::string out = dir.file(name);
  auto r = runGame({"--headless", "--content", TREKMOOR_CONTENT_DIR, "--pack", "testcourse", "--script", script,
                    "--transcript", out});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return lines(out);
}

// Matches the raw JSON text, so it depends on the transcript being written without a space after
// the colon.
std::vector<std::string> triggers(const std::vector<std::string>& transcript) {
  std::vector<std::string> out;
  for (const std::string& l : transcript)
    if (l.find("\"type\":\"trigger\"") != std::string::npos) out.push_back(l);
  return out;
}

}  // namespace

TEST(DriveRun, TheTranscriptHoldsThePlayersEntersAndExitsAndTheSameRunGivesTheSameBytes) {
  auto a = transcriptOf(scenario("drive/autopilot-course.scn"), "a.jsonl");
  auto b = transcriptOf(scenario("drive/autopilot-course.scn"), "b.jsonl");
  // Whole transcripts are compared, not just triggers, so any event that differs between the runs
  // fails here. Line ends are stripped by then and don't take part.
  EXPECT_EQ(a, b);
  auto t = triggers(a);
  // Each checkpoint and the finish: an enter; the checkpoints leave the world
  // when taken, so they give no exit; no stays unless asked for.
  int enters = 0;
  for (const std::string& l : t) {
    EXPECT_EQ(l.find("\"phase\":\"stay\""), std::string::npos) << l;
    EXPECT_NE(l.find("\"vehicle\":\"Jeep\""), std::string::npos) << l;
    if (l.find("\"phase\":\"enter\"") != std::string::npos) ++enters;
  }
  // Exits are not counted, so this number covers the checkpoints and the finish alone. It also
  // catches an empty list, over which the loop above would pass without checking anything.
  EXPECT_EQ(enters, 6);
  ASSERT_FALSE(t.empty());
  EXPECT_NE(t.front().find("\"other\":\"Course/CP1\",\"tag\":\"checkpoint\""), std::string::npos) << t.front();
}

TEST(DriveRun, StayReportsAreRecordedOncePerStepOnlyWhenTheRunAsksForThem) {
  auto t = triggers(transcriptOf(fixture("scripts/drive-stays.scn"), "stays.jsonl"));
  // An enter, a stay and an exit at the least. Stopping here also keeps front() and back() valid
  // and the unsigned size() - 2 below from wrapping round.
  ASSERT_GE(t.size(), 3u);
  EXPECT_NE(t.front().find("\"phase\":\"enter\",\"other\":\"Zone\",\"tag\":\"HoldPoint\""), std::string::npos)
      << t.front();
  EXPECT_NE(t.back().find("\"phase\":\"exit\",\"other\":\"Zone\""), std::string::npos) << t.back();
  // Between them one stay per fixed step: 50 a second, over the approach, the
  // second held inside and the way out.
  size_t stays = t.size() - 2;
  for (size_t i = 1; i + 1 < t.size(); ++i) EXPECT_NE(t[i].find("\"phase\":\"stay\""), std::string::npos) << t[i];
  // The second held inside gives about 50 by itself; the way in and out adds a number that depends
  // on the drive, so only a lower bound is checked.
  EXPECT_GT(stays, 50u);
  auto none = triggers(transcriptOf(fixture("scripts/drive-no-stays.scn"), "nostays.jsonl"));
  // The single event must be the enter, so a stay recorded unasked would raise the count and fail.
  ASSERT_EQ(none.size(), 1u);
  EXPECT_NE(none[0].find("\"phase\":\"enter\""), std::string::npos);
}

TEST(DriveRun, DrivingCommandsCheckTheirArgumentsWhenTheScriptIsRead) {
  auto r = runGame({"--headless", "--content", TREKMOOR_CONTENT_DIR, "--pack", "testcourse", "--script",
                    fixture("scripts/drive-bad-throttle.scn")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("drive-bad-throttle.scn:2: THROTTLE must be a number from -1 to 1, found \"1.5\""),
            std::string::npos)
      << r.output;
}
