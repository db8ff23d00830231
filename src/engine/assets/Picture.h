#pragma once
// An image in memory: RGBA, 8 bits a channel, straight alpha, rows from the top.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  Color at(int x, int y) const;
  // Half the size, each side at least 1 pixel: each pixel the rounded mean of
  // the 2 x 2 it covers (an odd last row or column joins its neighbour's).
  // The next level of a mipmap chain.
  Picture halved() const;
  bool savePng(const std::string& path) const;
  // Reads a PNG (or any picture stb_image reads); false when it cannot.
  bool loadPng(const std::string& path);
};

}  // namespace engine
