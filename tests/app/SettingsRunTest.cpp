// The player's settings file across runs: a remapping is kept for the next
// run, and a damaged file is set aside and the game starts on the defaults.
#include <gtest/gtest.h>

#include <cctype>

#include "support/Subprocess.h"
#include "support/TempFolder.h"

using testing_support::readFile;
using testing_support::runGame;
using testing_support::TempFolder;
using testing_support::writeFile;

namespace {

testing_support::ProcessResult play(const std::string& dataDir, const std::string& script) {
  return runGame({"--headless", "--content", TREKMOOR_CONTENT_DIR, "--data-dir", dataDir, "--script",
                  std::string(TREKMOOR_FIXTURES_DIR) + "/scripts/settings/" + script});
}

}  // namespace

TEST(SettingsRun, ARemappedKeyIsKeptForTheNextRunAndDrives) {
  TempFolder dir;
  auto made = play(dir.path(), "remap.scn");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  std::string saved = readFile(dir.file("settings.json"));
  EXPECT_NE(saved.find("\"keys.throttle\": \"k\""), std::string::npos) << saved;
  size_t music = saved.find("\"volume.music\": 0.8");
  ASSERT_NE(music, std::string::npos) << saved;
  EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(saved[music + 19]))) << "saved as a round tenth: " << saved;
  auto kept = play(dir.path(), "remap-kept.scn");
  EXPECT_EQ(kept.exitCode, 0) << kept.output;

  // On a fresh folder the up arrow drives and K does not: the second run's checks fail.
  TempFolder fresh;
  EXPECT_EQ(play(fresh.path(), "remap-kept.scn").exitCode, 1);
}

TEST(SettingsRun, ADamagedSettingsFileIsSetAsideAndTheGameStartsOnTheDefaults) {
  TempFolder dir;
  writeFile(dir.file("settings.json"), "{\"keys.throttle\": ");
  auto r = runGame({"--headless", "--content", TREKMOOR_CONTENT_DIR, "--data-dir", dir.path(), "--script",
                    std::string(TREKMOOR_FIXTURES_DIR) + "/scripts/settings/defaults-drive.scn"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::string aside = dir.file("settings.json.damaged-20261223-100000");
  EXPECT_NE(r.output.find("Your settings " + dir.file("settings.json") + " could not be read"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("They were moved to " + aside), std::string::npos) << r.output;
  EXPECT_EQ(readFile(aside), "{\"keys.throttle\": ");
}
