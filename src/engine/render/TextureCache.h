#pragma once
// GL textures of sprites, made on first use from the sprite's recipe (or its
// PNG file) and kept while the renderer lives. Surfaces of meshes repeat
// their textures; UI images clamp at the edges.
#include <map>
#include <string>
#include <utility>

namespace engine {

class Sprite;

struct Texture {
  unsigned id = 0;  // GL name; 0: none (plain white)
  int width = 1, height = 1;
  float border = 0;  // nine-slice edge in pixels
};

class TextureCache {
 public:
  explicit TextureCache(std::string contentRoot) : contentRoot_(std::move(contentRoot)) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  const Texture& get(const Sprite& sprite, bool repeat);
  // A 1 x 1 white texture, for untextured draws.
  unsigned white();

 private:
  std::string contentRoot_;
  std::map<std::pair<const Sprite*, bool>, Texture> textures_;
  unsigned white_ = 0;
};

}  // namespace engine
