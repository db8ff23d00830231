/*
 * Fills one ImGui atlas with regular and bold faces on a background thread that start() launches.
 * atlas() and font() join that thread before they touch what it wrote, so the first call may block
 * and later ones return at once.
 */
#include "engine/runtime/UiFonts.h"

#include <imgui.h>

#include <string>
#include <thread>

#include "engine/render/FontFiles.h"
#include "engine/runtime/UiFontCache.h"

namespace engine {

namespace {

// Must stay in ascending order: font() takes the first that is large enough.
constexpr float kFontSizes[] = {28, 56, 112};

}  // namespace

struct UiFonts::Impl {
  ImFontAtlas atlas;
  ImFont* regular[3] = {};
  ImFont* bold[3] = {};
  std::thread builder;

  // Joins before the members go, as the thread still writes to them and destroying a joinable
  // std::thread ends the program.
  ~Impl() { wait(); }

  void wait() {
    if (builder.joinable()) builder.join();
  }

  // On the builder thread; no ImGui context exists until the painter has
  // waited for it, so nothing else touches ImGui meanwhile.
  void build() {
    // Static because ImGui keeps the pointer, not a copy.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x20AC, 0x20AC, 0x2190, 0x2193, 0x2605, 0x2606,
                                     0x2713, 0x2714, 0};
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    atlas.TexGlyphPadding = 2;
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;  // a quarter less to build, keep and upload
    atlas.FontBuilderIO = UiFontCache::builder();
    for (int i = 0; i < 3; ++i) {
      for (bool isBold : {false, true}) {
        const std::string& file = isBold ? FontFiles::bold() : FontFiles::regular();
        ImFont* font = file.empty() ? nullptr : atlas.AddFontFromFileTTF(file.c_str(), kFontSizes[i], &config, ranges);
        if (!font) {
          ImFontConfig fallback;
          fallback.SizePixels = kFontSizes[i];
          font = atlas.AddFontDefault(&fallback);  // ImGui's own small font: text stays readable
        }
        (isBold ? bold : regular)[i] = font;
      }
    }
    atlas.Build();
  }
};

UiFonts::UiFonts(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
UiFonts::~UiFonts() = default;

std::unique_ptr<UiFonts> UiFonts::start() {
  auto impl = std::make_unique<Impl>();
  // The raw pointer stays valid when impl is moved below, since the Impl itself does not move.
  impl->builder = std::thread([fonts = impl.get()] { fonts->build(); });
  return std::unique_ptr<UiFonts>(new UiFonts(std::move(impl)));
}

ImFontAtlas& UiFonts::atlas() {
  impl_->wait();
  return impl_->atlas;
}

ImFont* UiFonts::font(bool bold, float px) {
  impl_->wait();
  ImFont* const* set = bold ? impl_->bold : impl_->regular;
  // 30 px asks for 27.6 and gets the 28 face; 31 px asks for 28.52 and gets 56.
  for (int i = 0; i < 3; ++i)
    if (kFontSizes[i] >= px * 0.92f) return set[i];
  return set[2];
}

}  // namespace engine
