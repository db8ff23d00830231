#include "engine/render/TextureCache.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <cstring>

#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteRecipe.h"
#include "engine/core/RenderCache.h"
#include "engine/core/Transcript.h"
#include "engine/render/FontFiles.h"

namespace engine {

namespace {

// The picture with its mipmap levels made here, not by the driver: a
// software driver makes them by drawing, and compiles a program for that
// afresh on every start (a fifth of a second before the first frame).
unsigned upload(const Picture& p, bool repeat) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  const Picture* above = &p;
  Picture level;
  for (int n = 1; above->width > 1 || above->height > 1; ++n) {
    level = above->halved();
    above = &level;
    glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.rgba.data());
  }
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Surfaces take the nearest mipmap level: a software renderer pays dearly for blending two.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, repeat ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return id;
}

// The recipe's picture, from the render cache when an earlier start drew it.
Picture rasterized(const Sprite& sprite, const SpriteRecipe& recipe) {
  std::string key = sprite.entry().toJson() + "\nfonts " + FontFiles::regular() + " " + FontFiles::bold();
  if (std::optional<std::vector<uint8_t>> kept = RenderCache::read("sprites", key); kept && kept->size() >= 8) {
    Picture p;
    std::memcpy(&p.width, kept->data(), 4);
    std::memcpy(&p.height, kept->data() + 4, 4);
    if (p.width > 0 && p.height > 0 && kept->size() == 8 + static_cast<size_t>(p.width) * p.height * 4) {
      p.rgba.assign(kept->begin() + 8, kept->end());
      return p;
    }
  }
  Picture p = recipe.rasterize(FontFiles::regular(), FontFiles::bold());
  std::vector<uint8_t> bytes(8 + p.rgba.size());
  std::memcpy(bytes.data(), &p.width, 4);
  std::memcpy(bytes.data() + 4, &p.height, 4);
  if (!p.rgba.empty()) std::memcpy(bytes.data() + 8, p.rgba.data(), p.rgba.size());
  RenderCache::write("sprites", key, bytes);
  return p;
}

// A picture for the sprite; a magenta square when its recipe or file fails.
Picture picture(const Sprite& sprite, const std::string& contentRoot, float& border) {
  SpriteRecipe recipe;
  std::string error;
  if (!SpriteRecipe::parse(sprite.entry(), recipe, error)) {
    Log::warning("sprite \"" + sprite.name() + "\": " + error);
    return Picture{1, 1, {255, 0, 255, 255}};
  }
  border = recipe.border();
  if (!recipe.file().empty()) {
    int w = 0, h = 0, n = 0;
    std::string path = contentRoot + "/" + recipe.file();
    if (unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4)) {
      Picture p{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
      stbi_image_free(data);
      return p;
    }
    Log::warning("sprite \"" + sprite.name() + "\": cannot read " + path);
    return Picture{1, 1, {255, 0, 255, 255}};
  }
  return rasterized(sprite, recipe);
}

}  // namespace

TextureCache::~TextureCache() {
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  if (white_) glDeleteTextures(1, &white_);
}

const Texture& TextureCache::get(const Sprite& sprite, bool repeat) {
  auto key = std::make_pair(&sprite, repeat);
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second;
  Texture t;
  Picture p = picture(sprite, contentRoot_, t.border);
  t.id = upload(p, repeat);
  t.width = p.width;
  t.height = p.height;
  return textures_.emplace(key, t).first->second;
}

unsigned TextureCache::white() {
  if (!white_) white_ = upload(Picture{1, 1, {255, 255, 255, 255}}, true);
  return white_;
}

}  // namespace engine
