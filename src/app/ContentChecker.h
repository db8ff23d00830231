#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// Checks of content that is not a scene (the services' files, ...), added by
// their modules. Each gets an engine on the content's first pack and returns
// its faults, each naming its file.
struct ContentChecks {
  using Check = std::function<std::vector<std::string>(engine::Engine&)>;
  static std::vector<Check>& all();
  static void add(Check c) { all().push_back(std::move(c)); }

  // Adds "WHERE: unknown sprite "NAME"" to `faults` when no sprite manifest has NAME.
  static void checkSprite(engine::Engine& e, const std::string& where, const std::string& name,
                          std::vector<std::string>& faults);
};

// Builds every scene of every pack without running it and prints each fault
// with its file and object path. Returns the exit code: 0 clean, 2 faults
// (bad content).
int checkContent(const std::string& contentDir, std::ostream& out);

}  // namespace app
