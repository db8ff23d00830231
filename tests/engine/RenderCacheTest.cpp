// The render cache: bytes come back only for the very recipe they were made
// from, and a file that is not whole is never used.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/RenderCache.h"
#include "support/TempFolder.h"

using engine::RenderCache;

namespace {

// Points the cache at a temporary folder for each test. The folder is static state of RenderCache,
// so TearDown resets it, or later tests would use a directory that is gone.
class RenderCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { RenderCache::setFolder(dir_.path()); }
  void TearDown() override { RenderCache::setFolder(""); }
  // The one file the cache holds for `kind`.
  std::string onlyFile(const std::string& kind) {
    // The cache keeps a subfolder for each kind. With more than one file the check fails, but the
    // first is still returned.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir_.file(kind))) files.push_back(e.path().string());
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? "" : files.front();
  }
  testing_support::TempFolder dir_;
};

// The zero in the middle would cut the data short if it were handled as a C string.
const std::vector<uint8_t> kBytes = {1, 2, 3, 0, 255};

}  // namespace

TEST_F(RenderCacheTest, BytesComeBackForTheSameRecipeOnlyAndOfTheSameKindOnly) {
  EXPECT_FALSE(RenderCache::read("sprites", R"({"shape":"round"})"));
  RenderCache::write("sprites", R"({"shape":"round"})", kBytes);
  EXPECT_EQ(RenderCache::read("sprites", R"({"shape":"round"})"), kBytes);
  EXPECT_FALSE(RenderCache::read("sprites", R"({"shape":"square"})"));  // a changed recipe renders again
  EXPECT_FALSE(RenderCache::read("sounds", R"({"shape":"round"})"));
  // A second write for the same recipe replaces the first, even when it is shorter.
  RenderCache::write("sprites", R"({"shape":"round"})", {9});
  EXPECT_EQ(RenderCache::read("sprites", R"({"shape":"round"})"), std::vector<uint8_t>{9});
}

TEST_F(RenderCacheTest, AFileCutShortLongerThanItSaysOrMadeForAnotherRecipeIsNotUsed) {
  RenderCache::write("sounds", "tone 440", kBytes);
  std::string file = onlyFile("sounds");
  std::string whole = testing_support::readFile(file);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut short", whole.substr(0, whole.size() - 1)},
      {"longer", whole + "x"},
      {"header only", whole.substr(0, 24)},
      {"another recipe of the same length", [&] {
         // The recipe text begins at byte 24, after the header, so this turns "tone 440" into
         // "Tone 440" and leaves each length as it was.
         std::string other = whole;
         other[24] = 'T';
         return other;
       }()},
      {"not a cache file", "tone 440"},
  };
  for (const Case& c : cases) {
    // The file keeps its name, so the cache finds it and must refuse it by its contents.
    testing_support::writeFile(file, c.bytes);
    EXPECT_FALSE(RenderCache::read("sounds", "tone 440")) << c.name;
  }
}

TEST(RenderCacheOff, WithoutAFolderNothingIsKept) {
  RenderCache::setFolder("");
  RenderCache::write("sprites", "x", kBytes);
  EXPECT_FALSE(RenderCache::read("sprites", "x"));
}
