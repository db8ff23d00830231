/*
 * Reads single pixels and writes PNG files from tightly packed rows of four bytes a pixel.
 */
#include "engine/render/Picture.h"

#include <stb_image_write.h>

namespace engine {

Color Picture::at(int x, int y) const {
  // Unchecked, so x and y must be inside: at width 10, pixel (2, 1) starts at byte 48.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

bool Picture::savePng(const std::string& path) const {
  return width > 0 && height > 0 && stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine
