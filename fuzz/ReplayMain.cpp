// Runs the fuzz targets' inputs through the normal build: every seed of the
// project's own files and every input kept in fuzz/crashers/TARGET/.
//   trekmoor_fuzz_replay TARGET          replay; exit 1 naming the input that failed
//   trekmoor_fuzz_replay TARGET --seeds DIR   write the seeds there (a fuzzer's corpus)
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "FuzzTargets.h"
#include "app/AppModules.h"
#include "platform/os/ScratchFolder.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  // Has to come first: the engine that FuzzTargets starts works with the registered types.
  app::registerAll();
  // Two forms pass: TARGET alone, or TARGET --seeds DIR, which makes four arguments with the
  // program's name.
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--seeds")) {
    std::cerr << "usage: trekmoor_fuzz_replay TARGET [--seeds DIR]\n";
    return 2;
  }
  std::string target = argv[1];
  auto& names = fuzz::FuzzTargets::names();
  if (std::find(names.begin(), names.end(), target) == names.end()) {
    std::cerr << "trekmoor_fuzz_replay: no target \"" << target << "\" (scene, course, scenario, store)\n";
    return 2;
  }
  platform::ScratchFolder scratch("trekmoor-fuzz");
  // An empty path is how the scratch folder reports that it could not be made.
  if (scratch.path().empty()) {
    std::cerr << "trekmoor_fuzz_replay: cannot make a scratch folder\n";
    return 3;
  }
  const std::string& pattern = scratch.path();
  int code = 0;
  {
    // Declared after the scratch folder, so it and its engine are gone before the folder is.
    fuzz::FuzzTargets targets(TREKMOOR_CONTENT_DIR, TREKMOOR_TESTS_DIR, pattern);
    std::vector<fuzz::FuzzTargets::Seed> inputs = targets.seeds(target);
    if (argc == 4) {
      fs::create_directories(argv[3]);
      // Seed names hold no slashes, so each file lands directly in DIR.
      for (const auto& [name, bytes] : inputs) std::ofstream(fs::path(argv[3]) / name, std::ios::binary) << bytes;
      std::cout << inputs.size() << " seeds of " << target << " in " << argv[3] << '\n';
    } else {
      fs::path kept = fs::path(TREKMOOR_FUZZ_DIR) / "crashers" / target;
      // With the error code a missing folder reads as empty, so a target without kept inputs
      // replays its seeds alone.
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(kept, ec)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        inputs.push_back({e.path().string(), ss.str()});
      }
      bool tell = std::getenv("TREKMOOR_FUZZ_VERBOSE") != nullptr;
      for (const auto& [name, bytes] : inputs) {
        // Told before the run, so that after a crash the last name printed is the input that
        // caused it.
        if (tell) std::cerr << name << '\n';
        try {
          targets.run(target, bytes);
        } catch (const std::exception& e) {
          std::cerr << target << ": " << name << ": " << e.what() << '\n';
          // An exception marks the run as failed but the loop goes on, so one replay can name
          // several bad inputs.
          code = 1;
        }
      }
      std::cout << target << ": " << inputs.size() << " inputs replayed, " << (code ? "some failed" : "all ok")
                << '\n';
    }
  }
  return code;
}
