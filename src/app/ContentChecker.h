#pragma once
#include <iosfwd>
#include <string>

namespace app {

// Builds every scene of every pack without running it, checks each with the
// registered scene checks (engine/runtime/SceneCheck.h), then runs every
// registered content check (engine/runtime/ContentCheck.h), and prints each
// fault with its file and object path. Returns the exit code: 0 clean, 2 faults
// (bad content).
int checkContent(const std::string& contentDir, std::ostream& out);

}  // namespace app
