// A headless run sets thousands of values and is killed at a random moment,
// often while a commit is under way or while it opens the store. Every write
// its transcript file reported must then be in the store (or a later value
// of the same key, committed after its line was written). Rounds: 50, or
// TREKMOOR_KILL_ROUNDS (tools/store-kill-test runs 500).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <thread>

#include "platform/store/SqliteStoreBackend.h"
#include "support/TempFolder.h"

using platform::StoredValue;
using testing_support::TempFolder;

namespace {

constexpr long kSetsPerRun = 60000;
constexpr int kKeys = 40;

int rounds() {
  const char* text = std::getenv("TREKMOOR_KILL_ROUNDS");
  return text ? std::atoi(text) : 50;
}

// Set n writes n under "k" + n % 40: an integer for even n, the text "vN"
// for odd n, a frame after every fourth set.
void writeScript(const std::string& path, long first) {
  std::ofstream out(path);
  for (long n = first; n < first + kSetsPerRun; ++n) {
    out << "store set k" << n % kKeys << (n % 2 ? " string v" : " int ") << n << '\n';
    if (n % 4 == 3) out << "frames 1\n";
  }
}

// key -> value of the last store line of the file, for each key it names.
std::map<std::string, long> reported(const std::string& transcript) {
  static const std::regex kStore(R"re("type":"store","key":"(k\d+)","value":"?v?(\d+)"?\})re");
  std::map<std::string, long> out;
  std::ifstream in(transcript);
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, kStore)) out[m[1]] = std::stol(m[2]);
  return out;
}

pid_t startRun(const std::string& dataDir, const std::string& script, const std::string& transcript) {
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(TREKMOOR_EXE, TREKMOOR_EXE, "--headless", "--content", TREKMOOR_CONTENT_DIR, "--script", script.c_str(),
          "--data-dir", dataDir.c_str(), "--transcript", transcript.c_str(), nullptr);
    _exit(127);
  }
  return child;
}

// Waits (at most 30 s) until the run's transcript reports a store write, or the run has ended.
void waitForFirstWrite(const std::string& transcript, pid_t child) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  off_t seen = -1;
  while (std::chrono::steady_clock::now() < until && kill(child, 0) == 0) {
    struct stat st {};
    if (stat(transcript.c_str(), &st) == 0 && st.st_size != seen) {
      seen = st.st_size;
      if (!reported(transcript).empty()) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

TEST(StoreKill, EveryWriteTheTranscriptReportedSurvivesAKillAtAnyMoment) {
  TempFolder dir;
  std::string data = dir.file("data"), script = dir.file("sets.scn"), transcript = dir.file("transcript.jsonl");
  ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
  std::mt19937 random(20261225);
  std::map<std::string, long> last;  // key -> highest value any transcript reported
  int killed = 0, n = rounds();
  long checked = 0;
  for (int round = 0; round < n; ++round) {
    writeScript(script, static_cast<long>(round) * kSetsPerRun);
    unlink(transcript.c_str());
    pid_t child = startRun(data, script, transcript);
    ASSERT_GT(child, 0);
    // The kill falls while the run writes: after its first reported write
    // (a slow build, a sanitized one, starts late), at a random moment.
    waitForFirstWrite(transcript, child);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 300000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ++killed;
    else ASSERT_EQ(WEXITSTATUS(status), 0) << "round " << round << ": the run failed";

    for (const auto& [key, value] : reported(transcript)) last[key] = value;
    auto opened = platform::SqliteStoreBackend::open(data);
    ASSERT_TRUE(opened.store) << opened.error;
    ASSERT_TRUE(opened.notice.empty()) << opened.notice;
    for (const auto& [key, value] : last) {
      auto v = opened.store->get(key);
      ASSERT_TRUE(v) << key << " lost in round " << round;
      long stored = std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v)
                                                         : std::stol(std::get<std::string>(*v).substr(1));
      EXPECT_EQ(stored % 2 == 1, std::holds_alternative<std::string>(*v)) << key;
      ASSERT_GE(stored, value) << key << " lost its reported value " << value << " in round " << round;
      ++checked;
    }
  }
  EXPECT_GT(killed, n / 2) << "too few runs were killed before they ended";
  EXPECT_GT(checked, 0);
}
