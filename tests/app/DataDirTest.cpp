/*
 * Checks how the data folder is chosen from the environment and how it is created on disk. Env
 * swaps a variable for the length of a scope, so the table's cases can't leak into each other or
 * into later tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/DataDir.h"
#include "support/TempFolder.h"

using testing_support::TempFolder;

namespace {

// Sets (or, with nullptr, clears) an environment variable for one scope.
class Env {
 public:
  Env(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string, since setenv may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~Env() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  // Empty optional means the variable was unset, which the destructor restores as unset rather
  // than as an empty string.
  std::optional<std::string> old_;
};

}  // namespace

TEST(DataDir, TheDefaultFollowsXdgDataHomeWhenAbsoluteElseTheHomeFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/srv/data", "/home/ann", "/srv/data/trekmoor"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/trekmoor"},
      {"", "/home/ann", "/home/ann/.local/share/trekmoor"},
      {nullptr, "/home/bo", "/home/bo/.local/share/trekmoor"},
  };
  for (const Case& c : cases) {
    // Both overrides last until the end of this pass, so they cover the call below.
    Env xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(app::defaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(DataDir, MissingFoldersAreMadeOwnerOnlyAndAFileInTheWayIsAClearError) {
  namespace fs = std::filesystem;
  TempFolder dir;
  std::string error;
  std::string nested = dir.file("a/b/trekmoor");
  ASSERT_TRUE(app::prepareDataDir(nested, error)) << error;
  // The parents made on the way are checked too, and by equality: one group or other bit fails the
  // test.
  for (const std::string& made : {dir.file("a"), dir.file("a/b"), nested})
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::mask, fs::perms::owner_all) << made;

  testing_support::writeFile(dir.file("taken"), "");
  EXPECT_FALSE(app::prepareDataDir(dir.file("taken"), error));
  EXPECT_NE(error.find(dir.file("taken") + " is not a folder"), std::string::npos) << error;
}
