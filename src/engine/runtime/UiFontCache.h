#pragma once
// The UI's font atlas kept in the render cache: a start that builds the very
// atlas an earlier start built (the same font data, sizes, glyph ranges and
// settings) reads its pixels and glyphs back instead of rasterising every
// glyph again. Anything that does not match exactly (another recipe, a file
// cut short or damaged) is built afresh and kept for the next start.
#include <string>

struct ImFontAtlas;
struct ImFontBuilderIO;

namespace engine {

class UiFontCache {
 public:
  // The builder to set as the atlas's FontBuilderIO before it is built.
  static const ImFontBuilderIO* builder();

  // The recipe text the atlas is kept under (its fonts added); empty when it
  // is not kept (fonts merged into one another).
  static std::string recipe(ImFontAtlas& atlas);
};

}  // namespace engine
