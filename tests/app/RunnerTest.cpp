#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Subprocess.h"

using testing_support::runGame;

namespace {

std::string fixture(const std::string& rel) { return std::string(TREKMOOR_FIXTURES_DIR) + "/" + rel; }

std::vector<std::string> testRun(const std::string& script) {
  return {"--headless", "--content", fixture("content"), "--pack", "test", "--scene", "Empty",
          "--script", fixture("scripts/" + script)};
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(Runner, ExitCodesTellSuccessAnUnmetExpectationAndAnUnreadableScript) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {testRun("pass.scn"), 0, ""},
      {testRun("header-overridden.scn"), 0, ""},
      {testRun("unmet.scn"), 1, "unmet.scn:2: expected scene Other, found scene Empty (#0)"},
      {testRun("unparsable.scn"), 2, "unparsable.scn:2: unterminated quoted string"},
      {testRun("unknown-command.scn"), 2, "unknown-command.scn:2: unknown command \"teleport\""},
      {testRun("continued.scn"), 1, "continued.scn:4: expected scene Other, found scene Empty (#0)"},
      {testRun("scene-index.scn"), 1, "scene-index.scn:3: expected scene #1, found scene Empty (#0)"},
      {{"--headless", "--script", fixture("scripts/pass.scn"), "--fps", "0"}, 2, "--fps"},
      {{"--headless", "--script", fixture("scripts/pass.scn"), "--content", fixture("content"), "--pack", "nope"},
       2, "no pack \"nope\""},
      {{"--headless", "--script", "/nonexistent.scn"}, 2, "/nonexistent.scn: cannot be read"},
  };
  for (const Case& c : cases) {
    auto r = runGame(c.args);
    EXPECT_EQ(r.exitCode, c.code) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

TEST(Runner, TheSameScriptSeedAndFrameRateGiveTheSameTranscriptByteForByte) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("trekmoor-determinism-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string script = fixture("scripts/determinism.scn");
  std::string a = (dir / "a.jsonl").string(), b = (dir / "b.jsonl").string();
  for (const std::string& out : {a, b}) {
    auto r = runGame({"--headless", "--seed", "11", "--script", script, "--transcript", out});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  std::string ta = slurp(a), tb = slurp(b);
  // The run must reach far enough to be worth comparing: driven, triggered, finished.
  for (const char* part : {"\"type\":\"trigger\"", "\"type\":\"store\"", "finish reached"})
    EXPECT_NE(ta.find(part), std::string::npos) << part;
  EXPECT_EQ(ta, tb);
  fs::remove_all(dir);
}
