/*
 * Tests how finished runs are stored: the format of a run file, the library that decides which
 * files stay, and the table of best times. sampleRun() supplies the run that is encoded, damaged
 * or kept, while firstVersionFile() builds an older file by hand, so reading it does not lean on
 * the present writer. The damage table changes one valid encoding in many ways and expects a
 * matching reason for each. The library and best-times tests each use a folder of their own, and
 * close and reopen it to prove what reached the disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/runs/BestTimes.h"
#include "game/runs/RunFile.h"
#include "game/runs/RunLibrary.h"

namespace {

namespace fs = std::filesystem;
using game::RunFile;

// The inputs and the two poses stay the same whatever is passed, so a library test can ask for 300
// steps without building 300 inputs. The damage table searches the encoded header for mode 1 and
// two poses, so those values must change together with it.
RunFile sampleRun(int32_t level = 2, int64_t steps = 3, int32_t vehicle = 0) {
  RunFile run;
  run.scene = "GamePlay";
  run.mode = 1;
  run.level = level;
  run.vehicle = vehicle;
  run.seed = 18446744073709551615ull;  // the largest seed survives the header
  run.course = "00ff00ff00ff00ff";
  run.outcome = "win";
  run.steps = steps;
  run.inputs = {{1, -0.25f, 0, false, false}, {0.1f, 1e-7f, 0.5f, true, false}, {-1, 0, 1, false, true}};
  run.trace = {1.5f, 2.25f, -3.125f};
  run.poses.add({{1.5f, 2.25f, -3.125f}, engine::Quat::euler(0, 90, 5)});
  run.poses.add({{1.75f, 2.25f, -3}, engine::Quat::euler(1, 95, 4)});
  return run;
}

// A run as the first version of the file kept it: no poses.
std::string firstVersionFile() {
  // A step takes thirteen bytes: three little-endian 32-bit floats and one byte of flags. The
  // bytes 00 00 80 be, for example, read as 0xbe800000, which is -0.25.
  std::string body;
  // One step: throttle 1, steer -0.25, brake 0, the handbrake on.
  for (unsigned char b : {0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x80, 0xbe, 0x00, 0x00, 0x00, 0x00, 0x01})
    body.push_back(static_cast<char>(b));
  // 64-bit FNV-1a over the body alone: xor first, then a multiplication that wraps modulo 2^64.
  // The header line, which carries the sum, is left out of it.
  uint64_t h = 0xcbf29ce484222325ull;
  for (char c : body) {
    // Where char is signed, 0x80 without this cast would widen to 0xffffffffffffff80 and disturb
    // the upper bits of the hash too.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  char sum[17];
  std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(h));
  return std::string("trekmoor-run 1\n") +
         "{\"pack\":\"main\",\"scene\":\"GamePlay\",\"mode\":0,\"level\":3,\"vehicle\":1,\"seed\":\"7\",\"fps\":60,"
         "\"course\":\"00ff00ff00ff00ff\",\"outcome\":\"win\",\"steps\":1,\"inputs\":1,\"trace\":[1,2,3],"
         "\"checksum\":\"" +
         sum + "\"}\n" + body;
}

// apply is a plain function pointer, so the lambdas in the table cannot capture anything. name
// becomes part of the test's name, so it must be unique and hold no spaces or dashes. reason need
// only occur somewhere in the error text.
struct Damage {
  const char* name;
  std::string (*apply)(std::string);
  const char* reason;
};

class DamagedRun : public ::testing::TestWithParam<Damage> {};

}  // namespace

// Comparing the two encodings also covers encoded fields that are not compared singly, such as the
// course. The key "main/1/2" joins pack, mode and level; the pack is the default one, as
// sampleRun() does not set it.
TEST(RunFile, ReadsBackWhatItWrote) {
  RunFile run = sampleRun();
  std::string error;
  std::optional<RunFile> back = RunFile::decode(run.encode(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->seed, run.seed);
  EXPECT_EQ(back->inputs, run.inputs);
  EXPECT_EQ(back->trace, run.trace);
  EXPECT_EQ(back->poses, run.poses);
  EXPECT_EQ(back->levelKey(), "main/1/2");
  EXPECT_EQ(back->outcome, "win");
  EXPECT_EQ(back->encode(), run.encode());
}

TEST(RunFile, AFileOfTheFirstVersionStillReads) {
  std::string error;
  std::optional<RunFile> run = RunFile::decode(firstVersionFile(), error);
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(run->levelKey(), "main/0/3");
  EXPECT_EQ(run->vehicle, 1);
  EXPECT_EQ(run->inputs, (std::vector<game::RunStep>{{1, -0.25f, 0, true, false}}));
  EXPECT_TRUE(run->poses.empty());
  // Kept again, it is written as the present version, poses and all.
  EXPECT_EQ(run->encode().rfind("trekmoor-run 2\n", 0), 0u);
}

// Fractions are dropped, not rounded, so 41.99 gives 0:41, and seconds below ten get a leading
// zero.
TEST(RunFile, TimesShowAsMinutesAndWholeSeconds) {
  EXPECT_EQ(game::formatRunTime(41.99), "0:41");
  EXPECT_EQ(game::formatRunTime(61), "1:01");
  EXPECT_EQ(game::formatRunTime(0), "0:00");
}

TEST_P(DamagedRun, IsRefusedWithItsReason) {
  std::string error;
  EXPECT_FALSE(RunFile::decode(GetParam().apply(sampleRun().encode()), error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The poses lie last, so size - 2 * kSampleBytes - 3 is the third byte from the end of the steps,
// and size - 3 falls in the last pose. Flipping one bit there keeps the length right, which leaves
// the checksum to catch it. A cut or an added byte must be reported as "cut short", though it
// spoils the checksum as well.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedRun,
    ::testing::Values(
        Damage{"Empty", [](std::string) { return std::string(); }, "not a run file"},
        Damage{"Foreign", [](std::string) { return std::string("\x89PNG\r\n\x1a\n"); }, "not a run file"},
        Damage{"CutInItsHeader", [](std::string b) { return b.substr(0, 30); }, "cut short in its header"},
        Damage{"CutInItsSteps", [](std::string b) { return b.substr(0, b.size() - 1); }, "cut short"},
        Damage{"LongerThanItsSteps", [](std::string b) { return b + "x"; }, "cut short"},
        Damage{"ChangedStep", [](std::string b) { b[b.size() - 2 * game::PoseTrack::kSampleBytes - 3] ^= 1; return b; },
               "checksum"},
        Damage{"ChangedPose", [](std::string b) { b[b.size() - 3] ^= 1; return b; }, "checksum"},
        Damage{"CutInItsPoses", [](std::string b) { return b.substr(0, b.size() - game::PoseTrack::kSampleBytes); },
               "cut short"},
        Damage{"WithoutItsPoseCount",
               [](std::string b) {
                 // Both texts are nine characters long and the JSON stays valid, so the missing
                 // field is the only thing wrong.
                 b.replace(b.find("\"poses\":2"), 9, "\"pose\":22");
                 return b;
               },
               "without its fields"},
        Damage{"FirstVersionWithPoses",
               [](std::string b) {
                 b[13] = '1';  // "trekmoor-run 1": the poses are bytes too many
                 return b;
               },
               "cut short"},
        Damage{"BadHeaderJson", [](std::string b) { b[b.find('{')] = '['; return b; }, "damaged header"},
        Damage{"ModeOutOfRange",
               [](std::string b) {
                 b.replace(b.find("\"mode\":1"), 8, "\"mode\":9");
                 return b;
               },
               "without its fields"},
        Damage{"PackIsAPath",
               [](std::string b) {
                 b.replace(b.find("\"pack\":\"main\""), 13, "\"pack\":\"../x\"");
                 return b;
               },
               "no plain name"},
        Damage{"SeedNotANumber",
               [](std::string b) {
                 // The nine characters replaced include the seed's first digit, so
                 // 18446744073709551615 becomes x8446744073709551615.
                 b.replace(b.find("\"seed\":\""), 9, "\"seed\":\"x");
                 return b;
               },
               "bad seed"}),
    [](const auto& info) { return std::string(info.param.name); });

// The kept runs: the best win of each level, mode and vehicle and the last
// five; the others' files go.
TEST(RunLibrary, KeepsTheBestOfEachSlotAndTheLastFive) {
  // The process id keeps test processes that run at the same time apart; a leftover folder from an
  // earlier process with the same id is cleared next.
  fs::path dir = fs::temp_directory_path() / ("trekmoor-runlib-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  game::RunLibrary::open(dir.string(), "", 60);
  game::RunLibrary::keep(sampleRun(2, 300));     // the best of level 2, vehicle 0
  game::RunLibrary::keep(sampleRun(2, 400));     // slower: goes once five more follow
  game::RunLibrary::keep(sampleRun(2, 350, 1));  // vehicle 1's own best
  for (int i = 0; i < 5; ++i) game::RunLibrary::keep(sampleRun(3, 500 + i));
  ASSERT_NE(game::RunLibrary::best("main", 1, 2, 0), nullptr);
  EXPECT_EQ(game::RunLibrary::best("main", 1, 2, 0)->steps, 300);
  EXPECT_EQ(game::RunLibrary::best("main", 1, 2, 1)->steps, 350);
  EXPECT_EQ(game::RunLibrary::best("main", 1, 3, 0)->steps, 500);
  EXPECT_EQ(game::RunLibrary::best("main", 1, 4, 0), nullptr);
  game::RunLibrary::close();
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir / "runs")) files.push_back(e.path().filename().string());
  // A directory iterator gives no fixed order; the zero-padded numbers make the sorted names
  // follow the order of the keep() calls.
  std::sort(files.begin(), files.end());
  // Of the eight runs kept, 4 to 8 are the last five, and 1 and 3 are the bests of their slots.
  // Run 2 is neither, so its file is gone.
  EXPECT_EQ(files, (std::vector<std::string>{"run-000001.run", "run-000003.run", "run-000004.run", "run-000005.run",
                                             "run-000006.run", "run-000007.run", "run-000008.run"}));
  // Read again by a later run of the game.
  game::RunLibrary::open(dir.string(), "", 60);
  ASSERT_NE(game::RunLibrary::best("main", 1, 2, 0), nullptr);
  EXPECT_EQ(game::RunLibrary::best("main", 1, 2, 0)->steps, 300);
  game::RunLibrary::close();
  fs::remove_all(dir);
}

TEST(BestTimes, KeepTheFastestWinAndSetADamagedFileAside) {
  fs::path dir = fs::temp_directory_path() / ("trekmoor-best-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto setAside = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
      n += e.path().filename().string().rfind("best-times.json.damaged-", 0) == 0;
    return n;
  };
  // A second damaged file is set aside beside the first, never over it.
  for (int expected : {1, 2}) {
    // This is valid JSON with a text where a number belongs, which already counts as damage. The
    // temporary stream closes at the end of the statement, so the file is complete before open()
    // reads it.
    std::ofstream(dir / game::BestTimes::kFile) << "{\"main/0/1\": \"fast\"}";
    game::BestTimes::open(dir.string());
    EXPECT_EQ(setAside(), expected);
  }
  EXPECT_FALSE(game::BestTimes::best("main/0/1"));
  // Lower is better, and the first offer for a key counts as a best. After 2000, the offer of 2100
  // is refused and lastWasNew() turns false; 1900 then makes it true again.
  EXPECT_TRUE(game::BestTimes::offer("main/0/1", 2000));
  EXPECT_FALSE(game::BestTimes::offer("main/0/1", 2100));
  EXPECT_FALSE(game::BestTimes::lastWasNew("main/0/1"));
  EXPECT_TRUE(game::BestTimes::offer("main/0/1", 1900));
  EXPECT_TRUE(game::BestTimes::lastWasNew("main/0/1"));
  game::BestTimes::close();
  game::BestTimes::open(dir.string());
  EXPECT_EQ(game::BestTimes::best("main/0/1"), 1900);
  game::BestTimes::close();
  fs::remove_all(dir);
}
