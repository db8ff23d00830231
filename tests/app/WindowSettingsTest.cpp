// The window settings file in the data folder: what is saved reads back,
// and a damaged file leaves the default window with a warning naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/WindowSettingsFile.h"
#include "platform/settings/PlayerSettings.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string tempFile(const std::string& name) {
  static testing_support::TempFolder dir;  // goes when the test's process ends
  return dir.file(name);
}

TEST(WindowSettingsFile, WhatIsRememberedReadsBackAndAnOldWindowFileIsReadUntilThen) {
  platform::PlayerSettings::close();
  std::string legacy = tempFile("window.json");
  std::ofstream(legacy) << "{\"width\": 1024, \"height\": 768, \"vsync\": false}";
  std::string warning;
  engine::WindowSettings old = app::WindowSettingsFile::remembered(legacy, warning);
  EXPECT_TRUE(warning.empty()) << warning;
  EXPECT_EQ(old.width, 1024);
  EXPECT_FALSE(old.vsync);

  engine::WindowSettings s;
  s.width = 1600, s.height = 900, s.x = 40, s.y = 30, s.fullscreen = true, s.vsync = false, s.frameCap = 75;
  app::WindowSettingsFile::remember(s);
  engine::WindowSettings r = app::WindowSettingsFile::remembered(legacy, warning);
  EXPECT_TRUE(warning.empty()) << warning;
  EXPECT_EQ(r.width, 1600);
  EXPECT_EQ(r.height, 900);
  EXPECT_EQ(r.x, 40);
  EXPECT_EQ(r.y, 30);
  EXPECT_TRUE(r.fullscreen);
  EXPECT_FALSE(r.vsync);
  EXPECT_EQ(r.frameCap, 75);

  // A value out of range in the settings keeps the default and says so.
  platform::PlayerSettings::setNumber("window.width", 5);
  r = app::WindowSettingsFile::remembered(legacy, warning);
  EXPECT_EQ(r.width, engine::WindowSettings{}.width);
  EXPECT_NE(warning.find("\"window.width\" is out of range"), std::string::npos) << warning;
  platform::PlayerSettings::close();
}

TEST(WindowSettingsFile, NoFileIsTheDefaultWindowAndADamagedOneSaysWhy) {
  std::string warning;
  engine::WindowSettings none = app::WindowSettingsFile::load(tempFile("absent.json"), warning);
  EXPECT_TRUE(warning.empty());
  EXPECT_EQ(none.width, engine::WindowSettings{}.width);

  const std::pair<const char*, const char*> cases[] = {
      {"{\"width\": 1280, \"height\":", "window.json"},
      {"{\"width\": 12, \"height\": 720}", "\"width\" is out of range"},
      {"{\"vsync\": \"yes\"}", "window.json"},
      {"[1, 2]", "window.json"},
  };
  for (auto [text, message] : cases) {
    std::string path = tempFile("window.json");
    std::ofstream(path) << text;
    warning.clear();
    engine::WindowSettings s = app::WindowSettingsFile::load(path, warning);
    EXPECT_NE(warning.find(message), std::string::npos) << text << "\n  gave: " << warning;
    EXPECT_NE(warning.find("using the default window"), std::string::npos) << warning;
    EXPECT_EQ(s.width, engine::WindowSettings{}.width) << text;
  }
}

}  // namespace

// The settings file is owner-only, like the store and the analytics beside it.
TEST(WindowSettingsFile, TheSettingsFileIsWrittenOwnerOnly) {
  std::string path = tempFile("settings.json");
  platform::PlayerSettings::open(path);
  platform::PlayerSettings::setNumber("window.width", 1280);  // written at once
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
  platform::PlayerSettings::close();
}
