#pragma once
// The engine's seeded random source (PCG32), the same on every machine.
#include <cstdint>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t seed() const { return seed_; }  // the last one given
  uint32_t next();
  // Uniform integer in [min, max): min included, max excluded; min when empty.
  int32_t range(int32_t min, int32_t maxExclusive);
  // Uniform float in [min, max].
  float range(float min, float max);

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
  uint64_t seed_ = 1;
};

struct Random {
  static int32_t range(int32_t min, int32_t maxExclusive);
  static float range(float min, float max);
};

}  // namespace engine
