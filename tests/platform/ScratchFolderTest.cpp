/*
 * Checks that a scratch folder disappears with its owner and that making one clears folders left
 * by processes that have ended. The tests plant folders named with a prefix, a process id and a
 * suffix, then create a ScratchFolder or run the game headless and look at which ones remain.
 */
#include "platform/os/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/Subprocess.h"

namespace fs = std::filesystem;

namespace {

// The id of a process that has ended (reaped, so no one holds it).
long endedPid() {
  pid_t child = fork();
  // _exit skips the exit handlers and the buffered output the child inherited from the test.
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

fs::path under(const std::string& name) { return fs::temp_directory_path() / name; }

}  // namespace

TEST(ScratchFolder, GoesWithItsOwnerAndSweepsOnlyTheFoldersOfEndedProcesses) {
  // The test's own process id in the prefix keeps runs at the same time out of each other's
  // folders.
  const std::string prefix = "trekmoor-sweep" + std::to_string(::getpid());
  fs::path ended = under(prefix + "-" + std::to_string(endedPid()) + "-a1b2c3");
  fs::path alive = under(prefix + "-" + std::to_string(::getpid()) + "-d4e5f6");
  fs::path foreign = under(prefix + "-notes");
  for (const fs::path& p : {ended, alive, foreign}) {
    // A folder with content shows that the sweep removes whole trees and not just empty folders.
    fs::create_directories(p / "inner");
    std::ofstream(p / "inner" / "file") << "x";
  }
  std::string made;
  {
    platform::ScratchFolder folder(prefix);
    made = folder.path();
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(fs::is_directory(made));
    // rfind from position 0 gives 0 exactly when the name starts with this text.
    EXPECT_EQ(fs::path(made).filename().string().rfind(prefix + "-" + std::to_string(::getpid()) + "-", 0), 0u);
    EXPECT_FALSE(fs::exists(ended)) << "the folder of an ended process stays";
    EXPECT_TRUE(fs::exists(alive)) << "the folder of a running process went";
    EXPECT_TRUE(fs::exists(foreign)) << "a folder not of the form went";
  }
  EXPECT_FALSE(fs::exists(made));
  fs::remove_all(alive);
  fs::remove_all(foreign);
}

// A headless run that crashed left its data folder; the next run clears it.
TEST(ScratchFolder, TheNextHeadlessRunClearsTheFolderOfACrashedOne) {
  fs::path left = under("trekmoor-" + std::to_string(endedPid()) + "-Zq9Xw1");
  fs::create_directories(left);
  std::ofstream(left / "progress.db") << "";
  const std::string fixtures = TREKMOOR_FIXTURES_DIR;
  auto r = testing_support::runGame({"--headless", "--content", fixtures + "/content", "--pack", "test", "--scene",
                                     "Empty", "--script", fixtures + "/scripts/pass.scn"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(fs::exists(left));
  // Cleans up in case the check above failed.
  fs::remove_all(left);
}
