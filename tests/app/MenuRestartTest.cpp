/*
 * Plays two scripts in separate processes that share only a data folder, so whatever the second
 * one finds must have come from disk.
 */
#include <gtest/gtest.h>

#include "support/Subprocess.h"
#include "support/TempFolder.h"

using testing_support::runGame;
using testing_support::TempFolder;

namespace {

testing_support::ProcessResult play(const std::string& dataDir, const std::string& script) {
  return runGame({"--headless", "--content", TREKMOOR_CONTENT_DIR, "--data-dir", dataDir,
                  "--script", std::string(TREKMOOR_FIXTURES_DIR) + "/scripts/menu/" + script});
}

}  // namespace

TEST(MenuRestart, ASecondRunOnTheSameDataFolderKeepsCoinsVehiclesLevelsAndModeLocks) {
  TempFolder dir;
  auto made = play(dir.path(), "progress-made.scn");
  // Without the first run's progress the second would fail for the wrong reason, so the test stops
  // here.
  ASSERT_EQ(made.exitCode, 0) << made.output;
  auto kept = play(dir.path(), "progress-kept.scn");
  EXPECT_EQ(kept.exitCode, 0) << kept.output;

  // The second run's checks hold only on that progress.
  TempFolder fresh;
  // Proves that the second script can fail.
  EXPECT_EQ(play(fresh.path(), "progress-kept.scn").exitCode, 1);
}
