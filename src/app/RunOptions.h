#pragma once
// Everything the command line can set for one run of the game.
#include <cstdint>
#include <map>
#include <string>

namespace app {

struct RunOptions {
  bool headless = false;
  bool checkContent = false;
  std::string measureVehicles;  // a file to write the garage vehicles' figures to ("-": print them)
  bool print = false;  // echo the transcript to standard output, one line per event
  std::string script;
  std::string pack = "main";
  std::string scene;  // empty: build index 0
  std::string contentDir;
  std::string dataDir;  // empty: the user's data folder (headless: a fresh temporary one)
  std::string transcript;
  uint64_t seed = 1;
  int fps = 60;
  // Options that later modules read (--ads, --from-notification, ...), by name.
  std::map<std::string, std::string> extra;
};

}  // namespace app
