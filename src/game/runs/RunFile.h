#pragma once
// One level attempt kept as its inputs: what the player's vehicle was asked
// at every physics step, with what is needed to drive it again (pack, scene,
// mode, level, vehicle, seed, frame rate), the course it was driven on (a
// hash of the level's objects) and how it ended.
//
// On disk: a first line "trekmoor-run 2", a second line of JSON with the
// fields below and the body's checksum, then 13 bytes a step (throttle,
// steer, brake as little-endian 32-bit floats, then a flag byte: 1
// handbrake, 2 recover), then the pose track's samples (PoseTrack). A
// "trekmoor-run 1" file is the same without poses ("poses", "poseEvery"
// and the samples), as the first runs were kept. A file whose length,
// checksum or fields do not agree is refused with the reason.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/runs/PoseTrack.h"

namespace game {

struct RunStep {
  float throttle = 0, steer = 0, brake = 0;
  bool handbrake = false;
  bool recover = false;
  bool operator==(const RunStep&) const = default;
};

struct RunFile {
  std::string pack = "main";
  std::string scene;
  int32_t mode = 0;  // -1 in the truck pack, which has none
  int32_t level = 0;
  int32_t vehicle = 0;
  uint64_t seed = 1;
  int32_t fps = 60;
  std::string course;   // hash of the level's objects, 16 hex digits
  std::string outcome;  // "win", "fail" or "timeup"
  int64_t steps = 0;    // physics steps from the level's start to its outcome
  std::vector<RunStep> inputs;
  // Where the vehicle was every kTraceEvery steps (x, y, z in turn): a replay
  // that drives the same way passes the same points exactly.
  static constexpr int64_t kTraceEvery = 25;
  std::vector<float> trace;
  // How the vehicle drove, for a ghost to drive it again (empty in a file
  // kept before there were ghosts).
  PoseTrack poses;

  // Seconds of game time from the start to the outcome.
  double seconds() const;
  // "main/0/2": the level of a mode of a pack, what best times are kept by.
  std::string levelKey() const;

  std::string encode() const;
  // Empty with `error` saying what is wrong when `bytes` is no good run.
  static std::optional<RunFile> decode(const std::string& bytes, std::string& error);
};

// "main/0/2": the level of a mode of a pack (the truck pack's mode is -1).
std::string levelKey(const std::string& pack, int32_t mode, int32_t level);

// "0:41": whole seconds, as the best times show.
std::string formatRunTime(double seconds);

}  // namespace game
