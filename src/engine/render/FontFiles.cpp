/*
 * Searches a fixed list of folders for each font on first use and keeps the result, even an empty
 * one, for the rest of the run.
 */
#include "engine/render/FontFiles.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

std::string find(const char* file) {
  std::vector<std::string> folders;
  // Goes first so that its fonts win over the system's; an empty variable is ignored.
  if (const char* dir = std::getenv("TREKMOOR_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
  folders.insert(folders.end(), {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                 "/usr/share/fonts/TTF", "/usr/local/share/fonts", "/usr/share/fonts"});
  // With an error code, a folder that cannot be read is passed over instead of throwing.
  std::error_code ec;
  for (const std::string& folder : folders)
    if (std::filesystem::is_regular_file(folder + "/" + file, ec)) return folder + "/" + file;
  return {};
}

}  // namespace

const std::string& FontFiles::regular() {
  static const std::string path = find("DejaVuSans.ttf");
  return path;
}

const std::string& FontFiles::bold() {
  static const std::string path = find("DejaVuSans-Bold.ttf");
  return path;
}

}  // namespace engine
