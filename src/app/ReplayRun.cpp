// runReplay: a run file driven again from its inputs (the scenario commands
// replay and replay-check, ScenarioRuns.cpp), on the pack, scene, level,
// vehicle and seed it was recorded with, at its frame rate unless --fps says
// otherwise; in the window when one can open and --headless is not given.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/App.h"
#include "game/runs/RunLibrary.h"

namespace app {

namespace {

// The two-line script of a replay, removed when the run ends.
class ReplayScript {
 public:
  explicit ReplayScript(const std::string& runFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "trekmoor-replay-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd < 0) return;
    ::close(fd);
    path_ = pattern;
    // A quoted path: blanks and # in it stay part of it.
    std::string quoted = "\"";
    for (char c : runFile) quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    std::ofstream(path_) << "replay " << quoted << "\"\nreplay-check\n";
  }
  ~ReplayScript() {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

int runReplay(const RunOptions& given) {
  const std::string& file = given.extra.at("replay");
  std::string error;
  std::optional<game::RunFile> run = game::RunLibrary::read(file, error);
  if (!run) {
    std::cerr << "trekmoor: the run is skipped: " << error << '\n';
    return 2;
  }
  ReplayScript script(file);
  if (script.path().empty()) {
    std::cerr << "trekmoor: no room for the replay's script in " << std::filesystem::temp_directory_path() << '\n';
    return 1;
  }
  RunOptions options = given;
  options.pack = run->pack;
  options.scene = run->scene;
  options.seed = run->seed;
  if (!options.fpsGiven) options.fps = run->fps;
  options.extra["record"].clear();
  options.script = script.path();
  if (!options.headless && Windowed::runner()) {
    int code = Windowed::runner()(options);
    if (code >= 0) return code;
    std::cout << "No display is available: replaying headless instead.\n";
  }
  return runHeadless(options);
}

}  // namespace app
