#pragma once
// A small, fixed sequence of numbers in [0, 1) drawn from a seed, for laying
// out courses: the same seed and salt give the same course on every machine
// and in every build (the engine's Random is the game's shared stream, which
// this must not disturb). The salt keeps two users of one seed apart.
#include <cstdint>

#include "engine/core/Math.h"

namespace game {

class SeededSequence {
 public:
  SeededSequence(uint32_t seed, uint32_t salt) : state_(seed * 2654435761u + salt) {}
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }
  float between(float a, float b) { return a + (b - a) * next(); }
  float between(engine::Vec2 range) { return between(range.x, range.y); }

 private:
  uint32_t state_;
};

}  // namespace game
