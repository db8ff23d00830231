/*
 * Reads, shrinks and writes images held as one block of bytes, four per pixel, row after row.
 * Loading asks for four channels whatever the source has, so the other methods can rely on that
 * layout.
 */
#include "engine/assets/Picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <utility>

namespace engine {

Color Picture::at(int x, int y) const {
  // There is no range check: x and y must lie inside the picture.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

Picture Picture::halved() const {
  Picture half{std::max(1, width / 2), std::max(1, height / 2), {}};
  half.rgba.resize(static_cast<size_t>(half.width) * static_cast<size_t>(half.height) * 4);
  // The source columns and rows each target pixel takes: two, three for the
  // last of an odd side, one where the side is already 1.
  auto span = [](int target, int halfSize, int size) {
    // A side of 5 becomes 2: target 0 takes source 0 and 1, target 1 takes 2 to 4.
    int first = std::min(target * 2, size - 1);
    int last = target == halfSize - 1 ? size - 1 : std::min(first + 1, size - 1);
    return std::pair{first, last};
  };
  for (int y = 0; y < half.height; ++y) {
    auto [y0, y1] = span(y, half.height, height);
    for (int x = 0; x < half.width; ++x) {
      auto [x0, x1] = span(x, half.width, width);
      unsigned sum[4] = {}, count = 0;
      for (int sy = y0; sy <= y1; ++sy)
        for (int sx = x0; sx <= x1; ++sx, ++count) {
          const uint8_t* p = &rgba[(static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)) * 4];
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      uint8_t* out = &half.rgba[(static_cast<size_t>(y) * static_cast<size_t>(half.width) + static_cast<size_t>(x)) * 4];
      // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 3, not 2.
      for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return half;
}

bool Picture::savePng(const std::string& path) const {
  return width > 0 && height > 0 && stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool Picture::loadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  // Nothing has been assigned yet, so a failed load leaves the picture as it was.
  if (!data) return false;
  width = w;
  height = h;
  rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace engine
