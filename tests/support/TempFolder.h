#pragma once
// A fresh folder under the system's temporary one, removed with its contents.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/ScratchFolder.h"

namespace testing_support {

class TempFolder {
 public:
  TempFolder() : folder_("trekmoor-test") {}
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return folder_.path(); }
  std::string file(const std::string& name) const { return path() + "/" + name; }

 private:
  platform::ScratchFolder folder_;  // a test killed midway leaves it for the next to sweep
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace testing_support
