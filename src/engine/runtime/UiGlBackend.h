#pragma once
// Draws Dear ImGui's draw lists with OpenGL 3.3: textured, coloured
// triangles in pixels from the top left, blended over what is there, each
// command cut to its clip box. Shapes with no picture (panels, plain
// buttons, rings) name plainTexture() and are drawn in their vertex colour
// alone: reading the atlas's white pixel for them cost a software driver a
// texture read per pixel, for the same result. The font atlas goes up as a
// single channel read as white with that alpha: a quarter of the memory and
// upload of the four-channel copy, which a software driver pays for at
// every start.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ImDrawData;
struct ImFontAtlas;
using ImTextureID = void*;

namespace engine {

class UiGlBackend {
 public:
  // Needs a current GL 3.3 context; nullptr with `error` when its program fails.
  static std::unique_ptr<UiGlBackend> create(std::string& error);
  // The texture a draw list names for its untextured shapes.
  static ImTextureID plainTexture();
  // The name to draw `texture` by where no pixel spans more than a texel:
  // read from its largest level alone, the same pixels as through its
  // mipmaps (which are not read there), for much less of a software
  // driver's work per pixel.
  static ImTextureID largestLevel(unsigned texture);
  ~UiGlBackend();
  UiGlBackend(const UiGlBackend&) = delete;
  UiGlBackend& operator=(const UiGlBackend&) = delete;

  // Builds the atlas (if it is not built), uploads it, names the texture in
  // it and frees the atlas's own copy of the pixels.
  void uploadFonts(ImFontAtlas& atlas);
  // The alpha of a texture's largest level, row by row from the top.
  static std::vector<uint8_t> alphaOf(unsigned texture, int width, int height);
  // Leaves blending and clipping off, as the 3D view expects to find them.
  void render(const ImDrawData& data);

 private:
  struct Impl;
  explicit UiGlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
