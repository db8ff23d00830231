/*
 * Starts the game under conditions that change how it begins: a damaged store, a data folder
 * already in use, and bad service options. Each test checks the exit code and the message, and the
 * first also checks that the old store's bytes survive under a new name.
 */
#include <gtest/gtest.h>

#include "platform/store/DataDirLock.h"
#include "support/Subprocess.h"
#include "support/TempFolder.h"

using testing_support::readFile;
using testing_support::runGame;
using testing_support::TempFolder;
using testing_support::writeFile;

namespace {

std::vector<std::string> run(const std::string& dataDir, const std::string& script) {
  return {"--headless", "--content", std::string(TREKMOOR_FIXTURES_DIR) + "/content", "--pack", "test",
          "--scene", "Empty", "--data-dir", dataDir, "--script",
          std::string(TREKMOOR_FIXTURES_DIR) + "/scripts/" + script};
}

}  // namespace

TEST(StoreRun, TheGameStartsOnAFreshStoreWhenItsFileIsDamagedAndSaysWhereTheOldOneWent) {
  TempFolder dir;
  writeFile(dir.file("progress.db"), "not a database");
  auto r = runGame(run(dir.path(), "pass.scn"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The name ends in a fixed time, so this holds only while a headless run starts its clock at a
  // set moment and not at the machine's time.
  std::string aside = dir.file("progress.db.damaged-20261223-100000");
  EXPECT_NE(r.output.find("Your saved progress " + dir.file("progress.db") + " could not be read"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("It was moved to " + aside), std::string::npos) << r.output;
  EXPECT_EQ(readFile(aside), "not a database");
}

TEST(StoreRun, ASecondGameOnTheSameDataFolderRefusesToStart) {
  TempFolder dir;
  std::string error;
  // The lock has to be held until the game has ended, so it is kept in a variable that outlives
  // the run; with the folder free, the game would have no reason to refuse.
  auto held = platform::DataDirLock::acquire(dir.path(), error);
  ASSERT_TRUE(held) << error;
  auto r = runGame(run(dir.path(), "pass.scn"));
  EXPECT_EQ(r.exitCode, 3);  // the data folder is taken: a fault of the machine, not the script
  EXPECT_NE(r.output.find("another Trekmoor is already running with the saved progress in " + dir.path()),
            std::string::npos)
      << r.output;
}

TEST(ServiceOptions, AreCheckedOnTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The first clock row has the right form but month 13, so it shows that ranges are checked as
  // well as form.
  const Case cases[] = {
      {{"--ads", "sometimes"}, "\"sometimes\" is not ready, none, slow or paced"},
      {{"--clock", "2026-13-01T10:00"}, "\"2026-13-01T10:00\" is not a time of the form 2026-12-23T10:00"},
      {{"--clock", "tomorrow"}, "\"tomorrow\" is not a time"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--script",
                                     std::string(TREKMOOR_FIXTURES_DIR) + "/scripts/pass.scn"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = runGame(args);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}
