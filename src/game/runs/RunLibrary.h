#pragma once
// The finished runs kept in the data folder's "runs" folder, one file each:
// the best win of every level, mode and vehicle, and the last few runs. A
// run's file is written on the writer's thread. Files that cannot be read
// (damaged, cut short, another program's) are skipped with a log line and
// left as they are.
//
// A run-recording folder (--record DIR) keeps every run of the session too,
// named "PACK-mode-M-level-L-N.run" (the truck pack has no mode).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/runs/RunFile.h"

namespace game {

class RunLibrary {
 public:
  static constexpr const char* kFolder = "runs";
  static constexpr size_t kLastKept = 5;

  // Reads the runs kept in DATA_DIR/runs; `recordDir` (may be empty) gets
  // every run from now on. `fps` is the run's frame rate, kept in each run.
  static void open(const std::string& dataDir, const std::string& recordDir, int fps);
  static void close();  // waits for the files still being written
  static bool isOpen();
  static int fps();

  // Keeps a finished run; the runs no longer the best nor among the last go.
  static void keep(RunFile run);
  // The best win of this level, mode and vehicle, if any (good until the next keep).
  static const RunFile* best(const std::string& pack, int32_t mode, int32_t level, int32_t vehicle);
  // The run kept last in this session, if any, and how many were kept.
  static const RunFile* last();
  static int64_t keptCount();
  // Waits for pending writes and logs their faults (tests, the end of a run).
  static void flush();

  // Reads one run file; empty with `error` ("FILE: why") when it is no good.
  static std::optional<RunFile> read(const std::string& path, std::string& error);

 private:
  struct State;
  static std::unique_ptr<State>& state();
  static void prune();
  static void reportFaults();
};

}  // namespace game
