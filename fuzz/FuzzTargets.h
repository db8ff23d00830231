#pragma once
// The readers the game takes outside input through, as entry points for the
// fuzzers and for their replay in the tests: scene files, course
// descriptions (both packs' builders), scenario scripts and the store file.
//
// run() returns normally whatever the input, as long as the reader answers
// bad input with its own error; anything else escapes (an exception of
// another kind, a crash), which is the fault a fuzzer looks for.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}

namespace fuzz {

class FuzzTargets {
 public:
  // Starts an engine on the game's content; `scratch` is an empty folder of
  // the caller's, for the files an input is written to.
  FuzzTargets(const std::string& contentDir, const std::string& testsDir, const std::string& scratch);
  ~FuzzTargets();
  FuzzTargets(const FuzzTargets&) = delete;
  FuzzTargets& operator=(const FuzzTargets&) = delete;

  static const std::vector<std::string>& names();  // scene, course, scenario, store
  void run(const std::string& target, const std::string& input);

  // The seeds of a target from the project's own files: name and bytes.
  using Seed = std::pair<std::string, std::string>;
  std::vector<Seed> seeds(const std::string& target);

 private:
  void scene(const std::string& input);
  void course(const std::string& input);
  void scenario(const std::string& input);
  void store(const std::string& input);
  std::string writeScratch(const std::string& relative, const std::string& bytes);

  std::string contentDir_, testsDir_, scratch_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace fuzz
