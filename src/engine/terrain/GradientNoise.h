#pragma once
// Smooth seeded 2D noise (gradient noise on a unit lattice) for generated
// ground. The same seed gives the same values on every machine: the lattice
// is shuffled by our own integer generator, never by a library distribution.
#include <array>
#include <cstdint>

namespace engine {

class GradientNoise {
 public:
  explicit GradientNoise(uint32_t seed);
  // About -1..1, smooth, zero on the lattice points.
  double at(double x, double y) const;
  // Sum of `octaves` layers, each of double frequency and half amplitude,
  // scaled so the result stays about -1..1.
  double fractal(double x, double y, int octaves) const;

 private:
  double gradient(int ix, int iy, double dx, double dy) const;
  std::array<uint8_t, 512> perm_{};
};

}  // namespace engine
