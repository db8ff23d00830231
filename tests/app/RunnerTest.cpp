/*
 * Runs the game with headless command lines and checks its exit code and printed output. Two table
 * tests pair command lines or small scripts with the code and the piece of message expected, and a
 * third runs one script twice and compares the transcripts. The tables share one scheme of codes:
 * 0 for success, 1 when the script's demands are not met, 2 for bad input and 3 for an unusable
 * data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Subprocess.h"
#include "support/TempFolder.h"

using testing_support::runGame;

namespace {

std::string fixture(const std::string& rel) { return std::string(TREKMOOR_FIXTURES_DIR) + "/" + rel; }

// A full command line for the fixture scene with only the script left to choose, so the rows built
// from it differ in nothing else.
std::vector<std::string> testRun(const std::string& script) {
  return {"--headless", "--content", fixture("content"), "--pack", "test", "--scene", "Empty",
          "--script", fixture("scripts/" + script)};
}

// Binary mode keeps line endings as written, which a byte-for-byte comparison needs. A file that
// cannot be opened gives an empty string and no error, so a caller must look at the content too.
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
  // Messages about a script carry its file name and line, as in unmet.scn:2, so adding or removing
  // lines above that point in a fixture breaks its row.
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
    // An empty message is found at position 0, so the rows that expect success check only the exit
    // code.
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

// Inputs that once crashed the game or were taken wrongly: each is now an
// error that names what is wrong, with the exit code of its kind (2 for a
// bad script, argument or content; 3 for the machine: store, data folder).
TEST(Runner, BadInputIsAnErrorNamingItWithItsExitCode) {
  struct Case {
    const char* name;
    std::string script;              // written to a file of its own
    std::vector<std::string> extra;  // more arguments
    int code;
    std::string message;
  };
  testing_support::TempFolder temp;
  testing_support::writeFile(temp.file("taken"), "a file, not a folder");
  const std::string main = TREKMOOR_CONTENT_DIR;
  // The first row expects 1, the code of an unmet expectation in the test above, while the other
  // script faults expect 2.
  const Case cases[] = {
      {"an index beyond 32 bits", "frames 1\npress CheckpointController.checkPoints[99999999999]\n",
       {"--content", main, "--pack", "main", "--scene", "GamePlay"}, 1, "index 99999999999 is out of range"},
      {"a pack name too long for the system", "frames 1\n", {"--pack", std::string(300, 'x')}, 2,
       "is not a pack name"},
      {"a pack outside the content folder", "frames 1\n", {"--pack", "../../x"}, 2,
       "\"../../x\" is not a pack name"},
      {"a header option without its value", "#! --scene\nframes 1\n", {"--seed", "3"}, 2,
       ":1: the options of the #! line are not complete"},
      {"a wait past a day", "wait 1e300\n", {}, 2, "\"1e300\" seconds is more than a day"},
      {"a negative frame count", "frames -5\n", {}, 2, "\"-5\" is not a count of frames"},
      {"an integer argument past 32 bits", "call LevelController RestartLevel 99999999999\n", {}, 2,
       "outside the 32-bit range"},
      {"a command missing its arguments", "frames\n", {}, 2, ":1: arguments are missing (usage: frames N)"},
      {"a command with arguments that do not fit", "store set Coins float 3\n", {}, 2,
       "the arguments do not fit: set Coins float 3"},
      {"an unknown key", "key foo down\n", {}, 2, "(keys: up, down, left, right"},
      {"a data folder that is a file", "frames 1\n", {"--data-dir", temp.file("taken")}, 3,
       temp.file("taken") + " is not a folder"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = temp.file("case" + std::to_string(n++) + ".scn");
    testing_support::writeFile(script, c.script);
    std::vector<std::string> args{"--headless", "--content", fixture("content"), "--pack", "test", "--scene",
                                  "Empty", "--script", script};
    // The extra arguments come last because some repeat an option given above: with --pack test
    // followed by --pack ../../x, the row passes only if the later value wins.
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    auto r = runGame(args);
    EXPECT_EQ(r.exitCode, c.code) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

TEST(Runner, TheSameScriptSeedAndFrameRateGiveTheSameTranscriptByteForByte) {
  namespace fs = std::filesystem;
  testing_support::TempFolder temp;
  fs::path dir = temp.path();
  std::string script = fixture("scripts/determinism.scn");
  std::string a = (dir / "a.jsonl").string(), b = (dir / "b.jsonl").string();
  for (const std::string& out : {a, b}) {
    // Seed and script are the same in both runs and only the output path differs, so a difference
    // between the files comes from the run itself.
    auto r = runGame({"--headless", "--seed", "11", "--script", script, "--transcript", out});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  std::string ta = slurp(a), tb = slurp(b);
  // The run must reach far enough to be worth comparing: driven, triggered, finished.
  for (const char* part : {"\"type\":\"trigger\"", "\"type\":\"store\"", "finish reached"})
    EXPECT_NE(ta.find(part), std::string::npos) << part;
  // Only the first transcript is searched above; equality carries that result over to the second.
  EXPECT_EQ(ta, tb);
}
