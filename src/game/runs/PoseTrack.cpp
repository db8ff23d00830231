/*
 * Keeps a run's poses as evenly spaced samples, finds the pose between them, and turns the samples
 * into bytes and back. add() and read() both build a rotation with fromFractions(), so memory
 * holds exactly what the stored bytes give. A sample carries no step of its own: its index times
 * every_ is its step, so samples must be added in order and without gaps.
 */
#include "game/runs/PoseTrack.h"

#include <bit>
#include <cmath>

namespace game {

namespace {

constexpr float kFraction = 32767;

// The clamp keeps a component that rounding has pushed just past 1 from overflowing the 16 bits.
// 0.5 becomes 16383.5, which rounds to 16384.
int16_t toFraction(float c) {
  return static_cast<int16_t>(std::lround(std::clamp(c, -1.0f, 1.0f) * kFraction));
}

// Kept as read (not normalised again), so writing it gives the same fractions.
engine::Quat fromFractions(const int16_t q[4]) {
  return {static_cast<float>(q[0]) / kFraction, static_cast<float>(q[1]) / kFraction,
          static_cast<float>(q[2]) / kFraction, static_cast<float>(q[3]) / kFraction};
}

// Stored fractions leave a rotation slightly off unit length, so at() passes a sample it returns
// as it stands through here.
Pose unit(Pose p) {
  p.rotation = p.rotation.normalized();
  return p;
}

void putBits(std::string& out, uint32_t bits, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

uint32_t getBits(const unsigned char* p, int bytes) {
  uint32_t bits = 0;
  for (int i = 0; i < bytes; ++i) bits |= uint32_t{p[i]} << (8 * i);
  return bits;
}

// Catmull-Rom through p1 (t = 0) and p2 (t = 1).
engine::Vec3 curve(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

bool jump(const Pose& a, const Pose& b) {
  return engine::distance(a.position, b.position) > PoseTrack::kJumpMetres;
}

}  // namespace

void PoseTrack::add(Pose pose) {
  engine::Quat q = pose.rotation.normalized();
  const int16_t f[4] = {toFraction(q.x), toFraction(q.y), toFraction(q.z), toFraction(q.w)};
  pose.rotation = fromFractions(f);
  samples_.push_back(pose);
}

Pose PoseTrack::at(double step) const {
  if (samples_.empty()) return {};
  // With samples every 4 steps, step 10 gives u = 2.5: halfway from sample 2 to sample 3.
  double u = step / static_cast<double>(every_);
  if (u <= 0) return unit(samples_.front());
  auto i = static_cast<size_t>(u);
  if (i + 1 >= samples_.size()) return unit(samples_.back());
  const Pose& a = samples_[i];
  const Pose& b = samples_[i + 1];
  // Holds the pose before the put-back until the next sample is reached, rather than sliding the
  // vehicle across the gap.
  if (jump(a, b)) return unit(a);
  auto t = static_cast<float>(u - static_cast<double>(i));
  // Past the ends, or across a put-back, the curve leans on its own segment.
  engine::Vec3 before = i > 0 && !jump(samples_[i - 1], a) ? samples_[i - 1].position : a.position * 2 - b.position;
  // A missing neighbour is mirrored from the segment itself: with a at 10 and b at 14, before is 6
  // and after is 18, so the curve keeps the segment's own slope there.
  engine::Vec3 after =
      i + 2 < samples_.size() && !jump(b, samples_[i + 2]) ? samples_[i + 2].position : b.position * 2 - a.position;
  return {curve(before, a.position, b.position, after, t), engine::Quat::slerp(a.rotation, b.rotation, t)};
}

void PoseTrack::appendTo(std::string& out) const {
  // Neither the count nor the spacing is written, so the caller must store size() and every() for
  // read().
  for (const Pose& s : samples_) {
    for (float f : {s.position.x, s.position.y, s.position.z}) putBits(out, std::bit_cast<uint32_t>(f), 4);
    for (float c : {s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w})
      putBits(out, std::bit_cast<uint16_t>(toFraction(c)), 2);
  }
}

PoseTrack PoseTrack::read(const unsigned char* bytes, size_t count, int64_t every) {
  PoseTrack track(every);
  track.samples_.reserve(count);
  for (size_t n = 0; n < count; ++n, bytes += kSampleBytes) {
    engine::Vec3 at{std::bit_cast<float>(getBits(bytes, 4)), std::bit_cast<float>(getBits(bytes + 4, 4)),
                    std::bit_cast<float>(getBits(bytes + 8, 4))};
    int16_t q[4];
    // The bits are reinterpreted, not converted, so 0xffff reads back as -1.
    for (int c = 0; c < 4; ++c) q[c] = std::bit_cast<int16_t>(static_cast<uint16_t>(getBits(bytes + 12 + 2 * c, 2)));
    track.samples_.push_back({at, fromFractions(q)});
  }
  return track;
}

}  // namespace game
