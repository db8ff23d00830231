#pragma once
// Where a run's vehicle was as it drove: its position and orientation at
// every `every()` physics steps from the start (the pose before that step).
// A ghost plays it back: at(step) eases between the samples either side
// (the position on a curve through its neighbours, the orientation turned
// the shortest way), jumps where the vehicle was put back (a recovery moves
// it further between two samples than it can drive), and holds the first
// and last samples outside the run.
//
// Stored as kSampleBytes a sample: x, y, z as little-endian 32-bit floats,
// then the orientation's x, y, z, w as little-endian 16-bit signed
// fractions of 1. A sample is kept as it will read back, so a track written
// and read again is the same track.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct Pose {
  engine::Vec3 position;
  engine::Quat rotation;
  bool operator==(const Pose&) const = default;
};

class PoseTrack {
 public:
  static constexpr int64_t kEvery = 4;  // physics steps between samples when recording
  static constexpr size_t kSampleBytes = 20;
  static constexpr float kJumpMetres = 8;  // between two samples: further is a put-back, not a drive

  PoseTrack() = default;
  explicit PoseTrack(int64_t every) : every_(every) {}

  int64_t every() const { return every_; }
  bool empty() const { return samples_.empty(); }
  size_t size() const { return samples_.size(); }
  const std::vector<Pose>& samples() const { return samples_; }
  // Whether `step` is one a sample is taken before.
  bool samplesAt(int64_t step) const { return step % every_ == 0; }

  // The next sample (its orientation kept to the stored precision).
  void add(Pose pose);
  // The pose `step` physics steps from the start; fractions ease between steps.
  Pose at(double step) const;

  void appendTo(std::string& out) const;
  // Reads `count` samples taken every `every` steps from `bytes`, which
  // holds at least count * kSampleBytes.
  static PoseTrack read(const unsigned char* bytes, size_t count, int64_t every);

  bool operator==(const PoseTrack&) const = default;

 private:
  int64_t every_ = kEvery;
  std::vector<Pose> samples_;
};

}  // namespace game
