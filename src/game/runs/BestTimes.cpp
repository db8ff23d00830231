/*
 * Keeps the fewest steps per level in memory and mirrors them to a JSON file. The file is loaded
 * by open, which also starts a background writer; offer updates the map and has save hand the
 * whole of it to that writer; close ends the writer and empties the maps. They share one State,
 * and after close times can still be offered and read but are not written.
 */
#include "game/runs/BestTimes.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Transcript.h"
#include "engine/core/Value.h"
#include "engine/scene/ContentLibrary.h"
#include "platform/os/DamagedName.h"
#include "platform/files/BackgroundWriter.h"

namespace game {

namespace fs = std::filesystem;

struct BestTimes::State {
  std::string file;  // empty: kept in memory only
  std::map<std::string, int64_t> steps;
  std::map<std::string, bool> lastNew;
  // Not cleared by open or close, so the serial goes on counting across them.
  Offer last;
  std::unique_ptr<platform::BackgroundWriter> writer;
};

BestTimes::State& BestTimes::state() {
  static State s;
  return s;
}

namespace {

// The times in `text`; empty with `error` when it is not an object of whole numbers.
std::optional<std::map<std::string, int64_t>> parseTimes(const std::string& text, std::string& error) {
  engine::Value v;
  try {
    v = engine::parseJson(text, BestTimes::kFile);
  } catch (const engine::ContentError& e) {
    error = e.message;
    return std::nullopt;
  }
  if (!v.isObject()) {
    error = "not an object";
    return std::nullopt;
  }
  std::map<std::string, int64_t> out;
  for (const auto& [key, value] : v.asObject()) {
    // One bad entry rejects the whole text: 41.5 or -1 fails here, 0 passes.
    if (!value.isNumber() || value.asNumber() < 0 || value.asNumber() != std::floor(value.asNumber())) {
      error = "\"" + key + "\" is not a whole number of steps";
      return std::nullopt;
    }
    out[key] = static_cast<int64_t>(value.asNumber());
  }
  return out;
}

}  // namespace

void BestTimes::open(const std::string& dataDir) {
  State& s = state();
  s.steps.clear();
  s.lastNew.clear();
  s.file = (fs::path(dataDir) / kFile).string();
  // Replaced before the file is read, so an earlier writer has finished its writes by then.
  s.writer = std::make_unique<platform::BackgroundWriter>();
  std::ifstream in(s.file);
  // No file to read means empty times and no warning.
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (auto times = parseTimes(text.str(), error)) {
    s.steps = std::move(*times);
    return;
  }
  // Closed before the rename because Windows can refuse to rename a file that is still open.
  in.close();
  std::error_code ec;
  std::string aside = platform::damagedName(s.file);
  fs::rename(s.file, aside, ec);
  engine::Log::warning(s.file + " cannot be read (" + error + "): it is set aside as " +
                       fs::path(aside).filename().string() + " and the best times start afresh");
}

void BestTimes::close() {
  State& s = state();
  s.writer.reset();  // finishes its writes
  s.file.clear();
  s.steps.clear();
  s.lastNew.clear();
}

std::optional<int64_t> BestTimes::best(const std::string& levelKey) {
  auto it = state().steps.find(levelKey);
  if (it == state().steps.end()) return std::nullopt;
  return it->second;
}

bool BestTimes::offer(const std::string& levelKey, int64_t steps) {
  State& s = state();
  auto it = s.steps.find(levelKey);
  // A tie is not a new best: with 2050 stored, 2049 replaces it and 2050 does not.
  bool better = it == s.steps.end() || steps < it->second;
  s.lastNew[levelKey] = better;
  if (better) {
    s.steps[levelKey] = steps;
    save();
  }
  // Reads the map after the update, so the offer carries the standing best even when this run was
  // slower.
  s.last = {s.last.serial + 1, levelKey, better, s.steps[levelKey]};
  return better;
}

const BestTimes::Offer& BestTimes::lastOffer() {
  return state().last;
}

bool BestTimes::lastWasNew(const std::string& levelKey) {
  auto it = state().lastNew.find(levelKey);
  return it != state().lastNew.end() && it->second;
}

void BestTimes::save() {
  State& s = state();
  if (s.file.empty() || !s.writer) return;
  engine::Value::Object times;
  for (const auto& [key, steps] : s.steps) times.emplace_back(key, steps);
  s.writer->write(s.file, engine::Value(std::move(times)).toJson() + "\n");
}

}  // namespace game
