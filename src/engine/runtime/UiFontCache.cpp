/*
 * Wraps ImGui's stb_truetype font build in a lookup: build() turns the atlas's settings into a
 * text key with recipe(), asks RenderCache for bytes under it, and lets restore() fill the atlas
 * from them. When there are none, or restore() refuses them, the glyphs are rasterised and kept()
 * packs the result under the same key. kept() and restore() share one byte layout, so a field
 * changed in one must change at the same place in the other.
 */
#include "engine/runtime/UiFontCache.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/RenderCache.h"

namespace engine {

namespace {

// Names the font data in the recipe: 64-bit FNV-1a over 8-byte words (fast
// enough for a few megabytes at every start).
uint64_t hashOf(const unsigned char* data, size_t size) {
  // Whole words first, then the tail byte by byte: 20 bytes go in as two words and four single
  // bytes. Words are read in the machine's own byte order, so the result is not portable.
  uint64_t h = 1469598103934665603ull;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, 8);
    h = (h ^ word) * 1099511628211ull;
  }
  for (; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

// The kept atlas: its size, where the atlas's own rectangles (white pixel,
// line textures) went, each font's metrics and glyphs, then the pixels.
class Writer {
 public:
  // Appends the value's raw bytes with no padding between values, so T must be trivially copyable
  // and Reader::get() must ask for the same type at the same place.
  template <typename T>
  void put(T v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof v);
  }
  std::vector<uint8_t> bytes;
};

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  template <typename T>
  bool get(T& v) {
    // at_ moves only after this check and so never passes the end, which keeps the unsigned
    // subtraction from wrapping. On failure neither v nor the position changes.
    if (bytes_.size() - at_ < sizeof v) return false;
    std::memcpy(&v, bytes_.data() + at_, sizeof v);
    at_ += sizeof v;
    return true;
  }
  size_t left() const { return bytes_.size() - at_; }
  const uint8_t* here() const { return bytes_.data() + at_; }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

std::vector<uint8_t> kept(const ImFontAtlas& atlas) {
  Writer w;
  w.put<int32_t>(atlas.TexWidth);
  w.put<int32_t>(atlas.TexHeight);
  w.put<int32_t>(atlas.CustomRects.Size);
  for (const ImFontAtlasCustomRect& r : atlas.CustomRects) w.put(r.X), w.put(r.Y);
  w.put<int32_t>(atlas.Fonts.Size);
  for (const ImFont* font : atlas.Fonts) {
    w.put(font->Ascent), w.put(font->Descent);
    w.put<int32_t>(font->Glyphs.Size);
    for (const ImFontGlyph& g : font->Glyphs) {
      w.put<uint32_t>(g.Codepoint);
      for (float f : {g.AdvanceX, g.X0, g.Y0, g.X1, g.Y1, g.U0, g.V0, g.U1, g.V1}) w.put(f);
    }
  }
  const uint8_t* pixels = atlas.TexPixelsAlpha8;
  // One byte per pixel, with no count stored, since restore() works it out from the width and
  // height: 512 by 256 gives 131072 bytes.
  w.bytes.insert(w.bytes.end(), pixels, pixels + static_cast<size_t>(atlas.TexWidth) * atlas.TexHeight);
  return w.bytes;
}

struct KeptGlyph {
  uint32_t codepoint;
  float advance, x0, y0, x1, y1, u0, v0, u1, v1;
};
struct KeptFont {
  float ascent, descent;
  std::vector<KeptGlyph> glyphs;
};

// Reads the kept atlas whole before anything of the atlas changes: a file
// that does not fit it leaves the atlas to be built.
bool restore(ImFontAtlas& atlas, const std::vector<uint8_t>& bytes) {
  Reader r(bytes);
  int32_t width = 0, height = 0, rectCount = 0, fontCount = 0;
  // Sizes and counts are bounded before they size a vector or an allocation, so a damaged number
  // ends in false rather than a huge request.
  if (!r.get(width) || !r.get(height) || width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
  if (!r.get(rectCount) || rectCount < 0 || rectCount > 1024) return false;
  std::vector<std::pair<uint16_t, uint16_t>> rects(static_cast<size_t>(rectCount));
  for (auto& [x, y] : rects)
    if (!r.get(x) || !r.get(y) || x >= width || y >= height) return false;
  if (!r.get(fontCount) || fontCount != atlas.Fonts.Size) return false;
  std::vector<KeptFont> fonts(static_cast<size_t>(fontCount));
  for (KeptFont& f : fonts) {
    int32_t glyphCount = 0;
    if (!r.get(f.ascent) || !r.get(f.descent) || !r.get(glyphCount) || glyphCount < 0 || glyphCount > 0x10000)
      return false;
    f.glyphs.resize(static_cast<size_t>(glyphCount));
    for (KeptGlyph& g : f.glyphs)
      if (!r.get(g.codepoint) || g.codepoint > IM_UNICODE_CODEPOINT_MAX || !r.get(g.advance) || !r.get(g.x0) ||
          !r.get(g.y0) || !r.get(g.x1) || !r.get(g.y1) || !r.get(g.u0) || !r.get(g.v0) || !r.get(g.u1) || !r.get(g.v1))
        return false;
  }
  size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Exactly the pixels must remain: a file too long is refused just as one too short is.
  if (r.left() != pixelCount) return false;

  // The atlas's own rectangles are registered as a build registers them; they
  // must be the ones kept.
  ImFontAtlasBuildInit(&atlas);
  if (atlas.CustomRects.Size != rectCount) return false;
  // The old pixels are freed before the allocation below; done after it, this would free the new
  // ones.
  atlas.ClearTexData();
  atlas.TexID = nullptr;
  atlas.TexWidth = width;
  atlas.TexHeight = height;
  atlas.TexUvScale = ImVec2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
  atlas.TexPixelsAlpha8 = static_cast<unsigned char*>(IM_ALLOC(pixelCount));
  std::memcpy(atlas.TexPixelsAlpha8, r.here(), pixelCount);
  for (int i = 0; i < rectCount; ++i) {
    atlas.CustomRects[i].X = rects[static_cast<size_t>(i)].first;
    atlas.CustomRects[i].Y = rects[static_cast<size_t>(i)].second;
  }
  // Config i and font i belong together because recipe() gives merged fonts no key, so each config
  // has its own font. The setup clears the font's old glyphs, so it comes before AddGlyph().
  for (int i = 0; i < fontCount; ++i) {
    ImFontConfig& config = atlas.ConfigData[i];
    const KeptFont& f = fonts[static_cast<size_t>(i)];
    ImFontAtlasBuildSetupFont(&atlas, config.DstFont, &config, f.ascent, f.descent);
    // The kept glyphs already carry the config's spacing and snapping.
    for (const KeptGlyph& g : f.glyphs)
      config.DstFont->AddGlyph(nullptr, static_cast<ImWchar>(g.codepoint), g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1,
                               g.v1, g.advance);
  }
  // Needs the rectangles' places and TexUvScale set above: it draws the white pixel and the lines
  // into the pixels there.
  ImFontAtlasBuildFinish(&atlas);
  return true;
}

// False is returned only when the rasteriser itself fails; an empty key merely skips the cache,
// both reading and writing.
bool build(ImFontAtlas* atlas) {
  std::string key = UiFontCache::recipe(*atlas);
  if (!key.empty())
    if (std::optional<std::vector<uint8_t>> bytes = RenderCache::read("fonts", key); bytes && restore(*atlas, *bytes))
      return true;
  if (!ImFontAtlasGetBuilderForStbTruetype()->FontBuilder_Build(atlas)) return false;
  if (!key.empty() && atlas->TexPixelsAlpha8) RenderCache::write("fonts", key, kept(*atlas));
  return true;
}

const ImFontBuilderIO kBuilder{build};

}  // namespace

const ImFontBuilderIO* UiFontCache::builder() { return &kBuilder; }

std::string UiFontCache::recipe(ImFontAtlas& atlas) {
  char line[512];
  std::snprintf(line, sizeof line, "ui font atlas %s\nflags %d width %d padding %d builder %u\n", IMGUI_VERSION,
                atlas.Flags, atlas.TexDesiredWidth, atlas.TexGlyphPadding, atlas.FontBuilderFlags);
  std::string text = line;
  for (const ImFontConfig& c : atlas.ConfigData) {
    // One font made of several: rare, and not worth the bookkeeping.
    if (c.MergeMode || !c.FontData) return "";
    // %a writes floats exactly, in hexadecimal, so sizes that differ in the last bit get different
    // keys.
    std::snprintf(line, sizeof line,
                  "font %016llx %d no %d size %a over %d %d snap %d spacing %a %a offset %a %a advance %a %a "
                  "builder %u multiply %a ellipsis %d ranges",
                  static_cast<unsigned long long>(hashOf(static_cast<const unsigned char*>(c.FontData),
                                                         static_cast<size_t>(c.FontDataSize))),
                  c.FontDataSize, c.FontNo, c.SizePixels, c.OversampleH, c.OversampleV, c.PixelSnapH ? 1 : 0,
                  c.GlyphExtraSpacing.x, c.GlyphExtraSpacing.y, c.GlyphOffset.x, c.GlyphOffset.y, c.GlyphMinAdvanceX,
                  c.GlyphMaxAdvanceX, c.FontBuilderFlags, c.RasterizerMultiply, static_cast<int>(c.EllipsisChar));
    text += line;
    // A font with no ranges of its own gets the default ones, so those are spelled out. Pairs are
    // inclusive and end at a zero: 0x2190, 0x2193 adds " 8592-8595".
    const ImWchar* ranges = c.GlyphRanges ? c.GlyphRanges : atlas.GetGlyphRangesDefault();
    for (; ranges[0]; ranges += 2) text += " " + std::to_string(ranges[0]) + "-" + std::to_string(ranges[1]);
    text += "\n";
  }
  return text;
}

}  // namespace engine
