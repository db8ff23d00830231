/*
 * Turns a seed into a repeatable sequence of numbers and maps it to integer and float ranges.
 * Draws go through next(), so the same seed and the same calls in the same order give the same
 * values.
 */
#include "engine/core/Random.h"

#include "engine/core/Current.h"

namespace engine {

void RandomSource::reseed(uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the generator to reach its full period.
  inc_ = (seed << 1u) | 1u;
  next();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  next();
}

uint32_t RandomSource::next() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // When rot is 0 the mask makes the left shift 0, not an undefined 32.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int32_t RandomSource::range(int32_t min, int32_t maxExclusive) {
  if (maxExclusive <= min) return min;
  auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  // For a span of 6 the limit is 4294967292, a multiple of 6, so each remainder is equally likely.
  uint32_t limit = UINT32_MAX - UINT32_MAX % span;  // reject the biased tail
  uint32_t r;
  do r = next();
  while (r >= limit);
  return static_cast<int32_t>(min + static_cast<int64_t>(r % span));
}

float RandomSource::range(float min, float max) {
  float t = static_cast<float>(next() >> 8) / static_cast<float>(1u << 24);
  return min + (max - min) * t;
}

int32_t Random::range(int32_t min, int32_t maxExclusive) { return Current<RandomSource>::get().range(min, maxExclusive); }
float Random::range(float min, float max) { return Current<RandomSource>::get().range(min, max); }

}  // namespace engine
