#pragma once
// The free fonts the game draws its text with (DejaVu Sans, regular and
// bold), found at run time among the system's fonts; TREKMOOR_FONT_DIR
// names another folder holding the same files.
#include <string>

namespace engine {

struct FontFiles {
  // Full paths, or "" when the font cannot be found.
  static const std::string& regular();
  static const std::string& bold();
};

}  // namespace engine
