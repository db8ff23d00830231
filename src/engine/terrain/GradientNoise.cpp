/*
 * Builds a shuffled table from the seed, then uses it to pick a slope direction for each lattice
 * corner. at() blends the four corners' slopes around a point, and fractal() sums several such
 * layers. After construction nothing changes, so equal seeds and points give equal values.
 */
#include "engine/terrain/GradientNoise.h"

#include <cmath>

namespace engine {

namespace {

// splitmix32-style step: a well-mixed, portable sequence from any seed.
uint32_t nextRandom(uint32_t& state) {
  state += 0x9E3779B9u;
  uint32_t z = state;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

// The first and second derivatives are zero at 0 and 1, so neighbouring cells join without a
// visible crease.
double fade(double t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

}  // namespace

GradientNoise::GradientNoise(uint32_t seed) {
  std::array<uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  uint32_t state = seed;
  // A Fisher-Yates shuffle: it swaps entries only, so p still holds each value 0 to 255 once.
  for (int i = 255; i > 0; --i) {
    auto j = static_cast<size_t>(nextRandom(state) % static_cast<uint32_t>(i + 1));
    std::swap(p[static_cast<size_t>(i)], p[j]);
  }
  // The table is doubled because gradient() adds two values of up to 255; an index up to 510 then
  // needs no wrap.
  for (size_t i = 0; i < 512; ++i) perm_[i] = p[i & 255];
}

double GradientNoise::gradient(int ix, int iy, double dx, double dy) const {
  // Eight directions around the circle.
  static constexpr double kDirs[8][2] = {{1, 0},
                                         {-1, 0},
                                         {0, 1},
                                         {0, -1},
                                         {0.70710678, 0.70710678},
                                         {-0.70710678, 0.70710678},
                                         {0.70710678, -0.70710678},
                                         {-0.70710678, -0.70710678}};
  // Masking with 255 also handles negative cells (-1 becomes 255) and makes the pattern repeat
  // every 256 units.
  int h = perm_[static_cast<size_t>(perm_[static_cast<size_t>(ix & 255)] + (iy & 255))] & 7;
  return kDirs[h][0] * dx + kDirs[h][1] * dy;
}

double GradientNoise::at(double x, double y) const {
  // floor, not truncation, keeps the fraction in range below zero: -0.25 gives cell -1 and
  // fraction 0.75.
  double fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  double dx = x - fx, dy = y - fy;
  double u = fade(dx), v = fade(dy);
  double n00 = gradient(ix, iy, dx, dy);
  double n10 = gradient(ix + 1, iy, dx - 1, dy);
  double n01 = gradient(ix, iy + 1, dx, dy - 1);
  double n11 = gradient(ix + 1, iy + 1, dx - 1, dy - 1);
  double a = n00 + (n10 - n00) * u;
  double b = n01 + (n11 - n01) * u;
  return (a + (b - a) * v) * 1.41421356;  // the raw range is about +-0.71
}

double GradientNoise::fractal(double x, double y, int octaves) const {
  double sum = 0, amplitude = 1, norm = 0, frequency = 1;
  for (int o = 0; o < octaves; ++o) {
    // Each octave is offset so lattice zeros do not line up.
    sum += amplitude * at(x * frequency + 17.31 * o, y * frequency - 9.73 * o);
    norm += amplitude;
    amplitude *= 0.5;
    frequency *= 2;
  }
  // Three octaves divide by 1 + 0.5 + 0.25 = 1.75; no octaves give 0.
  return norm > 0 ? sum / norm : 0;
}

}  // namespace engine
