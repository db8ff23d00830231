// The game started on a data folder whose store meets each storage fault:
// what it tells (the real cause, naming the file), that nothing intact is
// moved or started afresh, and the exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <functional>

#include "support/Subprocess.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

namespace {

// A scenario that, once the first scene is up, checks the saved coins and
// takes the notice's way out when one is shown.
const char* kQuitWhenAsked =
    "expect store Coins == 777\n"
    "frames 2\n"
    "press StoreNotice/Panel/Quit\n"
    "frames 1\n";
// After damage the game starts afresh: no coins to check.
const char* kJustStart = "frames 2\n";

struct Folder {
  std::string dataDir;  // holds progress.db with Coins 777
  std::string store() const { return dataDir + "/progress.db"; }
};

struct FaultCase {
  const char* name;
  // Puts the fault in place; returns a reason to skip, or "".
  std::function<std::string(const Folder&, TempFolder&)> apply;
  int exitCode;
  std::string cause;        // in the output
  bool fileStaysIntact;     // the store keeps its bytes, at its place
};
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

// Root reads and writes whatever the modes say; for a permission fault to
// show, the game runs without that override (setpriv drops it).
std::vector<std::string> gameCommand(const std::vector<std::string>& args, std::string& skip) {
  if (geteuid() != 0) {
    std::vector<std::string> all{TREKMOOR_EXE};
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }
  std::string setpriv = testing_support::findProgram("setpriv");
  if (setpriv.empty()) {
    skip = "running as root, and without setpriv root's override of file permissions cannot be dropped";
    return {};
  }
  std::vector<std::string> all{setpriv, "--inh-caps=-all", "--bounding-set=-dac_override,-dac_read_search",
                               TREKMOOR_EXE};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

testing_support::ProcessResult run(const std::vector<std::string>& command) {
  return testing_support::runProgram(command[0], {command.begin() + 1, command.end()}, {});
}

// A tmpfs of 1 MB mounted on the data folder, filled to the last block.
class FullDisk {
 public:
  std::string mount(const std::string& at) {
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1m") != 0)
      return std::string("a small tmpfs cannot be mounted here (") + std::strerror(errno) + ")";
    at_ = at;
    return {};
  }
  static void fill(const std::string& dir) {
    int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
  ~FullDisk() {
    if (!at_.empty()) ::umount2(at_.c_str(), MNT_DETACH);
  }

 private:
  std::string at_;
};

std::vector<std::string> damagedCopies(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path().string());
  return out;
}

class StoreFaultRun : public ::testing::TestWithParam<FaultCase> {};

}  // namespace

TEST_P(StoreFaultRun, TellsTheCauseMovesNothingIntactAndExitsWithItsCode) {
  const FaultCase& c = GetParam();
  TempFolder temp;
  Folder folder{temp.file("data")};
  fs::create_directories(folder.dataDir);

  FullDisk disk;  // outlives every run below
  if (std::string(c.name) == "FullDisk") {
    if (std::string why = disk.mount(folder.dataDir); !why.empty()) GTEST_SKIP() << why;
  }
  writeFile(temp.file("set.scn"), "store set Coins int 777\n");
  auto made = testing_support::runGame({"--headless", "--script", temp.file("set.scn"), "--data-dir", folder.dataDir});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  std::string before = readFile(folder.store());

  std::string skip = c.apply(folder, temp);
  if (!skip.empty()) GTEST_SKIP() << skip;
  writeFile(temp.file("quit.scn"), c.fileStaysIntact ? kQuitWhenAsked : kJustStart);
  std::vector<std::string> command =
      gameCommand({"--headless", "--script", temp.file("quit.scn"), "--data-dir", folder.dataDir}, skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  auto result = run(command);
  // Undo the modes so the checks (and the clean-up) can read the folder.
  ::chmod(folder.dataDir.c_str(), 0700);
  if (fs::is_regular_file(folder.store())) ::chmod(folder.store().c_str(), 0600);

  EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
  EXPECT_NE(result.output.find(c.cause), std::string::npos) << "no \"" << c.cause << "\" in:\n" << result.output;
  EXPECT_NE(result.output.find(folder.dataDir), std::string::npos) << "the message names no file:\n" << result.output;
  if (c.fileStaysIntact) {
    if (fs::is_regular_file(folder.store())) {
      EXPECT_EQ(readFile(folder.store()), before);
    }
    EXPECT_TRUE(damagedCopies(folder.dataDir).empty()) << "an intact store was set aside";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreFaultRun,
    ::testing::Values(
        FaultCase{"FullDisk",
                  [](const Folder& f, TempFolder&) {
                    FullDisk::fill(f.dataDir);
                    return std::string();
                  },
                  3, "is full", true},
        FaultCase{"PermissionDenied",
                  [](const Folder& f, TempFolder&) {
                    ::chmod(f.store().c_str(), 0);
                    return std::string();
                  },
                  3, "permission denied", true},
        FaultCase{"ReadOnlyFile",
                  [](const Folder& f, TempFolder&) {
                    ::chmod(f.store().c_str(), 0444);
                    return std::string();
                  },
                  3, "progress.db is read-only", true},
        FaultCase{"ReadOnlyFolder",
                  [](const Folder& f, TempFolder&) {
                    ::chmod(f.dataDir.c_str(), 0555);
                    return std::string();
                  },
                  3, "is read-only", true},
        FaultCase{"FolderInItsPlace",
                  [](const Folder& f, TempFolder& t) {
                    fs::rename(f.store(), t.file("kept.db"));
                    fs::create_directory(f.store());
                    writeFile(f.store() + "/inside", "x");
                    return std::string();
                  },
                  3, "is a folder", true},
        FaultCase{"NotADatabase",
                  [](const Folder& f, TempFolder&) {
                    writeFile(f.store(), std::string(4096, '\x5a'));
                    return std::string();
                  },
                  0, "could not be read (it is not a database)", false},
        FaultCase{"Malformed",
                  [](const Folder& f, TempFolder&) {
                    std::string bytes = readFile(f.store());
                    if (bytes.size() < 8192) return std::string("the store is smaller than two pages");
                    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = '\xff';
                    writeFile(f.store(), bytes);
                    return std::string();
                  },
                  0, "could not be read", false}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// The damaged rows above start afresh; here the file set aside is checked to
// be the very bytes found, with the new store beside it.
TEST(StoreFaultRunDamage, TheDamagedFileIsSetAsideWhole) {
  TempFolder temp;
  std::string dir = temp.file("data");
  fs::create_directories(dir);
  std::string garbage(5000, '\x11');
  writeFile(dir + "/progress.db", garbage);
  writeFile(temp.file("s.scn"), "frames 2\n");
  auto r = testing_support::runGame({"--headless", "--script", temp.file("s.scn"), "--data-dir", dir});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  auto aside = damagedCopies(dir);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), garbage);
}

// Playing on without saving: the game goes on with the saved values, and the
// file on disk keeps what it held.
TEST(StoreFaultRunUnsaved, PlayWithoutSavingKeepsTheFileAsItWas) {
  TempFolder temp;
  std::string dir = temp.file("data");
  fs::create_directories(dir);
  writeFile(temp.file("set.scn"), "store set Coins int 777\n");
  ASSERT_EQ(testing_support::runGame({"--headless", "--script", temp.file("set.scn"), "--data-dir", dir}).exitCode, 0);
  std::string before = readFile(dir + "/progress.db");
  ::chmod((dir + "/progress.db").c_str(), 0444);
  writeFile(temp.file("play.scn"),
            "frames 2\n"
            "expect active StoreNotice/Panel\n"
            "press StoreNotice/Panel/Play\n"
            "expect not active StoreNotice/Panel\n"
            "store set Coins int 900\n"
            "expect store Coins == 900\n"
            "wait 2\n"
            "expect active MainMenuHandler.mainMenuPanel\n");
  std::string skip;
  auto command = gameCommand({"--headless", "--script", temp.file("play.scn"), "--data-dir", dir}, skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  auto r = run(command);
  ::chmod((dir + "/progress.db").c_str(), 0600);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(readFile(dir + "/progress.db"), before);
}
