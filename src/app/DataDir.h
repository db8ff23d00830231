#pragma once
// Where the game keeps what it remembers between runs (saved progress, window
// settings): $XDG_DATA_HOME/trekmoor, else ~/.local/share/trekmoor.
#include <string>

namespace app {

std::string defaultDataDir();

}  // namespace app
