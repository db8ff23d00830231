#include "app/DataDir.h"

#include <cstdlib>

namespace app {

std::string defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/trekmoor";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/trekmoor";
  return ".trekmoor";
}

}  // namespace app
