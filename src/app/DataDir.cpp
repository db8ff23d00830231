/*
 * Picks the per-user folder from the environment, then creates it one path component at a time, so
 * every folder made here gets mode 0700. Failures come back as text for the caller to print.
 */
#include "app/DataDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace app {

namespace fs = std::filesystem;

std::string defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/trekmoor";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) home = h;
  else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  if (home.empty()) return {};
  return home + "/.local/share/trekmoor";
}

bool prepareDataDir(const std::string& dir, std::string& error) {
  if (dir.empty()) {
    error = "no data folder is known (set HOME, XDG_DATA_HOME or give --data-dir)";
    return false;
  }
  std::error_code ec;
  fs::path path = fs::absolute(dir, ec);
  if (ec) path = dir;
  // Only the folders made here are narrowed; one the user already has stays as it is.
  fs::path partial;
  for (const fs::path& part : path) {
    partial /= part;
    if (fs::exists(partial, ec)) continue;
    // EEXIST is let through because another process may make the folder between the check above
    // and this call. The is_directory test after the loop still rejects a plain file standing at
    // the final path.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot create the data folder " + partial.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  if (!fs::is_directory(path, ec)) {
    error = "the data folder " + dir + " is not a folder";
    return false;
  }
  return true;
}

}  // namespace app
