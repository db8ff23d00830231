#pragma once
// The folder of saved progress, analytics and the like. The windowed game and
// headless runs given --data-dir use the same rules to make it.
#include <string>

namespace app {

// $XDG_DATA_HOME/trekmoor when that is an absolute path, else
// ~/.local/share/trekmoor; empty when no home folder is known.
std::string defaultDataDir();

// Makes the folder and its parents when missing (the new ones owner-only).
// False with `error` naming the folder when it cannot be made or is no folder.
bool prepareDataDir(const std::string& dir, std::string& error);

}  // namespace app
