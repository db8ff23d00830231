/*
 * Keeps finished runs in memory and as numbered files, behind one state object that exists from
 * open to close. Opening reads the folder into a list ordered oldest first. Keeping a run encodes
 * it, hands the bytes to the background writer, appends the run, then prunes the list and its
 * files together. Lookups read the list and not the disk, and answer null, zero or a default while
 * the library is closed. Write faults gather in the writer and reach the log at the next keep or
 * flush.
 */
#include "game/runs/RunLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Transcript.h"
#include "platform/files/BackgroundWriter.h"

namespace game {

namespace fs = std::filesystem;

namespace {

struct Kept {
  RunFile run;
  std::string file;  // name inside the runs folder
  int64_t number = 0;
};

bool sameSlot(const RunFile& a, const RunFile& b) {
  return a.pack == b.pack && a.mode == b.mode && a.level == b.level && a.vehicle == b.vehicle;
}

}  // namespace

struct RunLibrary::State {
  std::string dir, recordDir;
  int fps = 60;
  std::vector<Kept> kept;  // in the order kept, oldest first
  // Stays above every number met in the folder, so a new run does not overwrite an older file.
  int64_t next = 1;
  int64_t recorded = 0;
  int64_t keptCount = 0;
  std::optional<RunFile> last;
  platform::BackgroundWriter writer;
};

std::unique_ptr<RunLibrary::State>& RunLibrary::state() {
  static std::unique_ptr<State> s;
  return s;
}

std::optional<RunFile> RunLibrary::read(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string why;
  std::optional<RunFile> run = RunFile::decode(bytes.str(), why);
  if (!run) error = path + ": " + why;
  return run;
}

void RunLibrary::open(const std::string& dataDir, const std::string& recordDir, int fps) {
  auto s = std::make_unique<State>();
  s->dir = (fs::path(dataDir) / kFolder).string();
  s->recordDir = recordDir;
  s->fps = fps;
  // With an error code these calls do not throw: a folder that cannot be listed gives an empty
  // listing, and the library opens with no runs.
  std::error_code ec;
  fs::create_directories(s->dir, ec);
  if (!recordDir.empty()) fs::create_directories(recordDir, ec);
  std::vector<std::pair<int64_t, fs::path>> files;
  for (const auto& entry : fs::directory_iterator(s->dir, ec)) {
    const fs::path& p = entry.path();
    if (p.extension() != ".run") continue;
    std::string stem = p.stem().string();
    int64_t number = 0;
    // The name must be "run-" and digits alone, and at most 18 digits are read, so the value fits
    // 64 bits: "run-000012" gives 12. Other .run names keep number 0 and sort first, by path, as
    // the oldest.
    if (stem.size() > 4 && stem.rfind("run-", 0) == 0 && stem.find_first_not_of("0123456789", 4) == std::string::npos)
      number = std::stoll(stem.substr(4, 18));
    files.emplace_back(number, p);
  }
  std::sort(files.begin(), files.end());
  for (const auto& [number, path] : files) {
    s->next = std::max(s->next, number + 1);  // a skipped file keeps its number too
    std::string error;
    std::optional<RunFile> run = read(path.string(), error);
    if (!run) {
      engine::Log::warning("A saved run is skipped: " + error);
      continue;
    }
    s->kept.push_back({std::move(*run), path.filename().string(), number});
  }
  state() = std::move(s);
}

void RunLibrary::close() {
  if (!state()) return;
  // Must come before the reset, because the faults are taken from the writer that the state owns.
  flush();
  state().reset();
}

bool RunLibrary::isOpen() {
  return state() != nullptr;
}

int RunLibrary::fps() {
  return state() ? state()->fps : 60;
}

void RunLibrary::keep(RunFile run) {
  State* s = state().get();
  if (!s) return;
  std::string bytes = run.encode();
  if (!s->recordDir.empty()) {
    std::string name = run.pack + (run.mode >= 0 ? "-mode-" + std::to_string(run.mode) : std::string()) + "-level-" + std::to_string(run.level) + "-" +
                       std::to_string(++s->recorded) + ".run";
    s->writer.write((fs::path(s->recordDir) / name).string(), bytes);
  }
  char name[32];
  std::snprintf(name, sizeof name, "run-%06lld.run", static_cast<long long>(s->next));
  s->writer.write((fs::path(s->dir) / name).string(), std::move(bytes));
  // A copy, taken before the run is moved into the list below; it outlives pruning.
  s->last = run;
  ++s->keptCount;
  s->kept.push_back({std::move(run), name, s->next++});
  prune();
  reportFaults();
}

// Keeps the best win of each slot (the first of equal times) and the last few.
void RunLibrary::prune() {
  State& s = *state();
  std::vector<bool> stays(s.kept.size(), false);
  for (size_t i = 0; i < s.kept.size(); ++i) {
    // With 8 runs and 5 to keep, indexes 3 to 7 stay whatever their outcome; with 5 or fewer all
    // stay.
    if (i + kLastKept >= s.kept.size()) stays[i] = true;
    const RunFile& r = s.kept[i].run;
    if (r.outcome != "win") continue;
    bool best = true;
    for (size_t j = 0; j < s.kept.size() && best; ++j) {
      const RunFile& o = s.kept[j].run;
      if (j == i || o.outcome != "win" || !sameSlot(r, o)) continue;
      // For wins of 1200, 1100 and 1100 steps in one slot, the second is best: the first is slower
      // and the third loses the tie to the lower index.
      if (o.steps < r.steps || (o.steps == r.steps && j < i)) best = false;
    }
    if (best) stays[i] = true;
  }
  std::vector<Kept> left;
  for (size_t i = 0; i < s.kept.size(); ++i) {
    if (stays[i])
      left.push_back(std::move(s.kept[i]));
    else
      s.writer.remove((fs::path(s.dir) / s.kept[i].file).string());
  }
  s.kept = std::move(left);
}

const RunFile* RunLibrary::best(const std::string& pack, int32_t mode, int32_t level, int32_t vehicle) {
  if (!state()) return nullptr;
  const RunFile* found = nullptr;
  for (const Kept& k : state()->kept) {
    const RunFile& r = k.run;
    if (r.outcome != "win" || r.pack != pack || r.mode != mode || r.level != level || r.vehicle != vehicle) continue;
    // Strictly fewer steps, so the oldest of equal wins is found, the same one that pruning keeps.
    if (!found || r.steps < found->steps) found = &r;
  }
  return found;
}

const RunFile* RunLibrary::last() {
  return state() && state()->last ? &*state()->last : nullptr;
}

int64_t RunLibrary::keptCount() {
  return state() ? state()->keptCount : 0;
}

void RunLibrary::flush() {
  if (!state()) return;
  state()->writer.flush();
  reportFaults();
}

void RunLibrary::reportFaults() {
  for (const std::string& fault : state()->writer.takeFaults()) engine::Log::warning("A run was not saved: " + fault);
}

}  // namespace game
