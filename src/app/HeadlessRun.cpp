// runHeadless: one scenario run without a window, frames of 1/fps real
// seconds as fast as the machine allows.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/App.h"
#include "app/DataDir.h"
#include "app/RunModules.h"
#include "app/Scenario.h"
#include "engine/core/Engine.h"

namespace app {

namespace fs = std::filesystem;

namespace {

std::string describe(const engine::TranscriptEvent& e) {
  std::string out;
  for (const auto& [k, v] : e.fields) {
    if (!out.empty()) out += "  ";
    out += k + "=" + (v.isString() ? v.asString() : v.toJson());
  }
  return out;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "trekmoor-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

int runHeadless(const RunOptions& options) {
  Script script;
  std::string error;
  if (options.script.empty()) {
    std::cerr << "trekmoor: --headless needs --script FILE\n";
    return 2;
  }
  if (!loadScript(options.script, script, error)) {
    std::cerr << error << '\n';
    return 2;
  }

  std::optional<TempDir> temp;
  std::string dataDir = options.dataDir;
  if (dataDir.empty()) {
    temp.emplace();
    dataDir = temp->path();
  }
  if (!prepareDataDir(dataDir, error)) {
    std::cerr << "trekmoor: " << error << '\n';
    return 2;
  }

  std::optional<engine::Engine> engine;
  try {
    engine.emplace(engine::Engine::Options{options.contentDir, options.pack, options.seed});
  } catch (const engine::ContentError& e) {
    std::cerr << "trekmoor: " << e.message << '\n';
    return 2;
  }
  if (!options.scene.empty() && engine->scenes().pack().indexOf(options.scene) < 0) {
    std::cerr << "trekmoor: scene \"" << options.scene << "\" is not in pack \"" << options.pack << "\"\n";
    return 2;
  }
  if (!options.transcript.empty() && !engine->transcript().openFile(options.transcript)) {
    std::cerr << "trekmoor: cannot write the transcript " << options.transcript << '\n';
    return 2;
  }
  if (options.print)
    engine->transcript().addListener([](const engine::TranscriptEvent& e) {
      std::printf("%8.2fs  %-9s %s\n", e.realTime, e.type.c_str(), describe(e).c_str());
      std::fflush(stdout);
    });

  RunContext context{options, *engine, dataDir, [](const std::string& m) { std::cerr << m << '\n'; }, true};
  std::vector<RunModule> modules = RunModules::all();
  std::stable_sort(modules.begin(), modules.end(), [](auto& a, auto& b) { return a.order < b.order; });
  size_t started = 0;
  int code = 0;
  for (; started < modules.size(); ++started) {
    if (modules[started].setup && !modules[started].setup(context, error)) {
      std::cerr << "trekmoor: " << error << '\n';
      code = 1;
      break;
    }
  }

  if (code == 0) {
    ScenarioRun run(*engine, options.fps);
    try {
      size_t i = 0;
      for (; i < script.lines.size() && script.lines[i].beforeStart; ++i)
        if (auto failed = script.lines[i].action(run)) {
          std::cerr << script.file << ":" << script.lines[i].line << ": " << *failed << '\n';
          code = 1;
          break;
        }
      if (code == 0) {
        if (options.scene.empty()) engine->start(0);
        else engine->start(options.scene);
      }
      for (; code == 0 && i < script.lines.size(); ++i) {
        if (auto failed = script.lines[i].action(run)) {
          std::cerr << script.file << ":" << script.lines[i].line << ": " << *failed << '\n';
          code = 1;
        }
      }
    } catch (const engine::ContentError& e) {
      std::cerr << "trekmoor: " << e.message << '\n';
      code = 1;
    }
  }
  while (started > 0) {
    --started;
    if (modules[started].teardown) modules[started].teardown(context);
  }
  return code;
}

}  // namespace app
