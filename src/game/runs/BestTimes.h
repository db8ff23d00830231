#pragma once
// The best time of every won level of each mode and pack, in physics steps,
// kept in "best-times.json" in the data folder: {"main/0/2": 2050, ...}.
// A file that cannot be read is set aside as best-times.json.damaged-STAMP
// (beside any copy set aside before) and the times start afresh, with a log line. Written on the writer's thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class BackgroundWriter;
}

namespace game {

class BestTimes {
 public:
  static constexpr const char* kFile = "best-times.json";

  static void open(const std::string& dataDir);
  static void close();
  // Steps of the best win of `levelKey` ("main/0/2"), if won.
  static std::optional<int64_t> best(const std::string& levelKey);
  // A win of `steps`: true when it is the first or a faster one (then kept).
  static bool offer(const std::string& levelKey, int64_t steps);
  // Whether the last offer of this level was a new best (for the win panel).
  static bool lastWasNew(const std::string& levelKey);
  // The last win offered this session, counted from 1 (0: none yet).
  struct Offer {
    int64_t serial = 0;
    std::string levelKey;
    bool wasNew = false;
    int64_t best = 0;  // steps of the best time after it
  };
  static const Offer& lastOffer();

 private:
  struct State;
  static State& state();
  static void save();
};

}  // namespace game
