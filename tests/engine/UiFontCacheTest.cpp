// The UI's font atlas kept in the render cache: a second build of the same
// atlas is read back glyph for glyph, a changed recipe builds afresh, and a
// kept file that does not fit is built over, never used.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/RenderCache.h"
#include "engine/render/FontFiles.h"
#include "engine/runtime/UiFontCache.h"
#include "support/TempFolder.h"

using engine::RenderCache;
using engine::UiFontCache;

namespace {

// Pairs of first and last character, closed by a zero: printable ASCII and four arrows. ImGui
// keeps the pointer until the atlas is built, so the array must outlive the call that adds a font.
const ImWchar kRanges[] = {0x0020, 0x007E, 0x2190, 0x2193, 0};

// Two small fonts, as the painter adds them, built with the cache's builder.
std::unique_ptr<ImFontAtlas> atlas(float size = 14, int oversample = 2, const ImWchar* ranges = kRanges) {
  // The atlas comes back unbuilt, so a test can still change it or take its recipe before Build.
  // Null means a font file could not be added.
  auto a = std::make_unique<ImFontAtlas>();
  a->TexGlyphPadding = 2;
  // This sends Build through the cache; with ImGui's default builder nothing would be kept or read
  // back.
  a->FontBuilderIO = UiFontCache::builder();
  ImFontConfig config;
  config.OversampleH = oversample;
  config.OversampleV = 1;
  for (const std::string& file : {engine::FontFiles::regular(), engine::FontFiles::bold()})
    if (!a->AddFontFromFileTTF(file.c_str(), size, &config, ranges)) return nullptr;
  return a;
}

// Copies one byte per pixel, since the pointer belongs to the atlas. ImGui builds an atlas that
// has no pixels yet when they are asked for.
std::vector<uint8_t> pixels(ImFontAtlas& a) {
  unsigned char* p = nullptr;
  int w = 0, h = 0;
  a.GetTexDataAsAlpha8(&p, &w, &h);
  return std::vector<uint8_t>(p, p + static_cast<size_t>(w) * h);
}

// Everything drawing reads from a built atlas, bar the pixels.
void expectSameGlyphs(ImFontAtlas& a, ImFontAtlas& b) {
  // The sizes are asserted because the loops below index both atlases by the first one's counts. A
  // failed assert leaves only this helper, and the calling test goes on.
  ASSERT_EQ(a.TexWidth, b.TexWidth);
  ASSERT_EQ(a.TexHeight, b.TexHeight);
  EXPECT_EQ(a.TexUvWhitePixel.x, b.TexUvWhitePixel.x);
  EXPECT_EQ(a.TexUvWhitePixel.y, b.TexUvWhitePixel.y);
  EXPECT_EQ(std::memcmp(a.TexUvLines, b.TexUvLines, sizeof a.TexUvLines), 0);
  ASSERT_EQ(a.Fonts.Size, b.Fonts.Size);
  for (int i = 0; i < a.Fonts.Size; ++i) {
    const ImFont& fa = *a.Fonts[i];
    const ImFont& fb = *b.Fonts[i];
    EXPECT_EQ(fa.FontSize, fb.FontSize);
    EXPECT_EQ(fa.Ascent, fb.Ascent);
    EXPECT_EQ(fa.Descent, fb.Descent);
    EXPECT_EQ(fa.FallbackChar, fb.FallbackChar);
    EXPECT_EQ(fa.EllipsisChar, fb.EllipsisChar);
    EXPECT_EQ(fa.IndexAdvanceX.Size, fb.IndexAdvanceX.Size);
    ASSERT_EQ(fa.Glyphs.Size, fb.Glyphs.Size) << "font " << i;
    for (int g = 0; g < fa.Glyphs.Size; ++g) {
      const ImFontGlyph& x = fa.Glyphs[g];
      const ImFontGlyph& y = fb.Glyphs[g];
      EXPECT_EQ(x.Codepoint, y.Codepoint);
      EXPECT_EQ(x.Visible, y.Visible);
      // Compares nine floats in a row, bit for bit: the advance, four corners and four texture
      // coordinates. The fields before them are bit fields, so they are compared by name above.
      EXPECT_EQ(std::memcmp(&x.AdvanceX, &y.AdvanceX, sizeof(float) * 9), 0) << "font " << i << " glyph " << x.Codepoint;
    }
  }
}

class UiFontCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the fonts no atlas can be made, so the test is skipped rather than failed.
    if (engine::FontFiles::regular().empty() || engine::FontFiles::bold().empty())
      GTEST_SKIP() << "the DejaVu fonts are not installed";
    RenderCache::setFolder(dir_.path());
  }
  // The folder is set for the whole RenderCache, not for one test, so it must not stay on this
  // test's folder.
  void TearDown() override { RenderCache::setFolder(""); }
  // Called on built and unbuilt atlases alike. A kept file is looked up with the recipe of a built
  // atlas and must be found by a new one, so building must not change the recipe.
  std::string keptFor(ImFontAtlas& a) { return UiFontCache::recipe(a); }
  testing_support::TempFolder dir_;
};

}  // namespace

TEST_F(UiFontCacheTest, ASecondBuildOfTheSameAtlasIsReadBackGlyphForGlyph) {
  std::unique_ptr<ImFontAtlas> first = atlas();
  ASSERT_TRUE(first && first->Build());
  std::optional<std::vector<uint8_t>> kept = RenderCache::read("fonts", keptFor(*first));
  ASSERT_TRUE(kept);
  // Mark the kept pixels, so that the second atlas shows where it came from.
  std::vector<uint8_t> marked = *kept;
  // XOR with a value other than zero surely changes the byte. It is the last pixel, so the size
  // and the glyphs still fit and the file is accepted.
  marked.back() ^= 0x5a;
  RenderCache::write("fonts", keptFor(*first), marked);

  std::unique_ptr<ImFontAtlas> second = atlas();
  ASSERT_TRUE(second && second->Build());
  expectSameGlyphs(*first, *second);
  std::vector<uint8_t> a = pixels(*first), b = pixels(*second);
  ASSERT_EQ(a.size(), b.size());
  // The mark proves the pixels came from the kept file: a fresh build would give the first atlas's
  // last byte unchanged.
  EXPECT_EQ(b.back(), a.back() ^ 0x5a);
  EXPECT_TRUE(std::equal(a.begin(), a.end() - 1, b.begin()));
  EXPECT_TRUE(second->IsBuilt());
}

TEST_F(UiFontCacheTest, AChangedRecipeIsKeptApart) {
  std::unique_ptr<ImFontAtlas> base = atlas();
  ASSERT_TRUE(base);
  // Static, because the atlases made from it keep a pointer to it.
  static const ImWchar kOtherRanges[] = {0x0020, 0x007F, 0};
  struct Case {
    const char* name;
    std::function<std::unique_ptr<ImFontAtlas>()> make;
  } cases[] = {
      {"another size", [] { return atlas(15); }},
      {"another oversampling", [] { return atlas(14, 1); }},
      {"other glyphs", [] { return atlas(14, 2, kOtherRanges); }},
      {"other padding",
       [] {
         auto a = atlas();
         a->TexGlyphPadding = 1;
         return a;
       }},
      {"other font data",
       [] {
         auto a = atlas();
         // Flips one bit in the middle of the second font's data, held in memory. Its length stays
         // the same, so the recipe must depend on the bytes themselves.
         static_cast<unsigned char*>(a->ConfigData[1].FontData)[a->ConfigData[1].FontDataSize / 2] ^= 1;
         return a;
       }},
  };
  for (Case& c : cases) {
    std::unique_ptr<ImFontAtlas> other = c.make();
    ASSERT_TRUE(other) << c.name;
    EXPECT_NE(keptFor(*other), keptFor(*base)) << c.name;
  }
  // The other half of the rule: a recipe that differed on every call would pass the cases above
  // but never find a kept file.
  std::unique_ptr<ImFontAtlas> same = atlas();
  EXPECT_EQ(keptFor(*same), keptFor(*base));
}

TEST_F(UiFontCacheTest, AKeptAtlasThatDoesNotFitIsBuiltOverAndNeverUsed) {
  std::unique_ptr<ImFontAtlas> fresh = atlas();
  ASSERT_TRUE(fresh && fresh->Build());
  std::string key = keptFor(*fresh);
  std::vector<uint8_t> good = *RenderCache::read("fonts", key);
  // Overwrites four bytes at a byte offset in a copy, so each case spoils one value and good stays
  // as it was.
  auto withInt = [&](size_t at, int32_t v) {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + at, &v, 4);
    return b;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"longer", [&] {
         std::vector<uint8_t> b = good;
         b.push_back(0);
         return b;
       }()},
      {"another width", withInt(0, good[0] == 0 ? 1 : 0)},
      {"no rectangles", withInt(8, 0)},
      {"a rectangle outside", withInt(12, 0x7fff7fff)},
  };
  // Each case puts its bytes under the right key, so Build does find them and has to turn them
  // down by their content. The last check also shows that building gives the same bytes each time
  // and replaces the bad file.
  for (const Case& c : cases) {
    RenderCache::write("fonts", key, c.bytes);
    std::unique_ptr<ImFontAtlas> again = atlas();
    ASSERT_TRUE(again && again->Build()) << c.name;
    expectSameGlyphs(*fresh, *again);
    EXPECT_EQ(pixels(*again), pixels(*fresh)) << c.name;
    EXPECT_EQ(RenderCache::read("fonts", key), good) << c.name << ": the fresh build is kept";
  }
}
