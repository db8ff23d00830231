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
  bool savePng(const std::string& path) const;
  // Reads a PNG (or any picture stb_image reads); false when it cannot.
  bool loadPng(const std::string& path);
};

}  // namespace engine
