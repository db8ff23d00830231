// A content folder whose files are links into another folder (as the bench's
// scene variants make it) lists and reads them by where they sit in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/ContentLibrary.h"

namespace fs = std::filesystem;

TEST(ContentLibraryLinks, LinkedFilesAreListedInsideTheFolder) {
  fs::path top = fs::temp_directory_path() / ("trekmoor-content-links-" + std::to_string(::getpid()));
  fs::remove_all(top);
  fs::create_directories(top / "real");
  fs::create_directories(top / "content" / "assets");
  std::ofstream(top / "real" / "sounds-a.json") << R"({"beep": {}})";
  fs::create_symlink(top / "real" / "sounds-a.json", top / "content" / "assets" / "sounds-a.json");

  engine::ContentLibrary content((top / "content").string());
  std::vector<std::string> files = content.listFiles("assets", ".json");
  ASSERT_EQ(files, std::vector<std::string>{"assets/sounds-a.json"});
  EXPECT_TRUE(content.file(files.front()).find("beep"));
  fs::remove_all(top);
}
