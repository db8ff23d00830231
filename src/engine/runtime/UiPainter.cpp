// The UI painter. Map of this file:
//   Affine     reference units to pixels, with each object's scale and turn
//   images     sprites (stretched, nine-sliced, filled, kept in aspect) and
//              plain rounded panels
//   buttons    state looks, focus ring, shine
//   text       wrapped lines, aligned, with a soft shadow
//   walk       canvases by order, objects depth first
#include "engine/runtime/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/UiCoverage.h"
#include "engine/runtime/UiEvents.h"
#include "engine/runtime/UiFonts.h"
#include "engine/runtime/UiGlBackend.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiShine.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

constexpr float kMinTextPixels = 12;

ImU32 rgba(Color c) {
  auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Reference units to pixels: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  ImVec2 operator()(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine then(const Affine& inner) const {  // this after inner
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }
  bool turned() const { return std::fabs(b) > 1e-5f || std::fabs(c) > 1e-5f; }
  float scaleX() const { return std::sqrt(a * a + b * b); }
  float scaleY() const { return std::sqrt(c * c + d * d); }
  static Affine about(Vec2 pivot, float degrees, Vec2 scale, Vec2 shift) {
    float r = degrees * kDegToRad, cs = std::cos(r), sn = std::sin(r);
    Affine m{cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, 0, 0};
    m.tx = pivot.x + shift.x - (m.a * pivot.x + m.c * pivot.y);
    m.ty = pivot.y + shift.y - (m.b * pivot.x + m.d * pivot.y);
    return m;
  }
};

// The axis-aligned pixel box of a reference box (when nothing turns it).
struct PixelBox {
  ImVec2 min, max;
  float w() const { return max.x - min.x; }
  float h() const { return max.y - min.y; }
};
PixelBox pixels(const Affine& m, const UiBox& b) {
  ImVec2 p0 = m(b.min), p1 = m(b.min + b.size);
  return {{std::min(p0.x, p1.x), std::min(p0.y, p1.y)}, {std::max(p0.x, p1.x), std::max(p0.y, p1.y)}};
}

float panelRounding(const PixelBox& b, float k, int width, int height) {
  if (b.w() >= static_cast<float>(width) - 1 && b.h() >= static_cast<float>(height) - 1) return 0;  // full screen
  return std::min(18.0f * k, 0.22f * std::min(b.w(), b.h()));
}

// While it lives, shapes go to the list as plain colour (no texture read).
class PlainShapes {
 public:
  explicit PlainShapes(ImDrawList& list) : list_(list) { list_.PushTextureID(UiGlBackend::plainTexture()); }
  ~PlainShapes() { list_.PopTextureID(); }
  PlainShapes(const PlainShapes&) = delete;
  PlainShapes& operator=(const PlainShapes&) = delete;

 private:
  ImDrawList& list_;
};

}  // namespace

struct UiPainter::Impl {
  Impl(TextureCache& t, std::unique_ptr<UiFonts> f) : textures(t), fonts(std::move(f)) {}
  ~Impl() { ImGui::DestroyContext(context); }

  TextureCache& textures;
  std::unique_ptr<UiFonts> fonts;  // outlives the context, which only borrows the atlas
  std::unique_ptr<UiGlBackend> gl;
  ImGuiContext* context = nullptr;
  ImDrawList* list = nullptr;
  int width = 1, height = 1;
  float k = 1;  // pixels per reference unit
  double time = 0;
  const Button* hovered = nullptr;
  const Button* focused = nullptr;
  std::map<const Image*, const Button*> buttonOf;
  std::map<std::pair<unsigned, int>, UiCoverage> coverages;  // by texture and reach
  std::map<std::pair<unsigned, int>, bool> opaque;            // by texture and inset
  ScreenCover cover;

  bool init(std::string& error) {
    IMGUI_CHECKVERSION();
    context = ImGui::CreateContext(&fonts->atlas());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    gl = UiGlBackend::create(error);
    if (!gl) return false;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    gl->uploadFonts(*io.Fonts);
    return true;
  }

  // ---- images ----

  void plainPanel(const Affine& m, const UiBox& box, Color color) {
    if (color.a <= 0.003f) return;
    if (m.turned()) {
      list->AddQuadFilled(m(box.min), m({box.min.x + box.size.x, box.min.y}), m(box.min + box.size),
                          m({box.min.x, box.min.y + box.size.y}), rgba(color));
      return;
    }
    PixelBox b = pixels(m, box);
    float rounding = panelRounding(b, k, width, height);
    list->AddRectFilled(b.min, b.max, rgba(color), rounding);
    if (color.a >= 0.999f) {  // the rounded corners left out, one way and the other
      covers({{b.min.x + rounding, b.min.y}, {b.max.x - rounding, b.max.y}});
      covers({{b.min.x, b.min.y + rounding}, {b.max.x, b.max.y - rounding}});
    }
  }

  // A box painted opaque, as far as the list's clip lets it show.
  void covers(const PixelBox& b) {
    ImVec2 lo = list->GetClipRectMin(), hi = list->GetClipRectMax();
    cover.add(std::max(b.min.x, lo.x), std::max(b.min.y, lo.y), std::min(b.max.x, hi.x), std::min(b.max.y, hi.y));
  }

  // Whether every texel of the picture `inset` or more from its sides is opaque.
  bool opaqueWithin(const Texture& t, int inset) {
    auto key = std::make_pair(t.id, inset);
    auto it = opaque.find(key);
    if (it != opaque.end()) return it->second;
    bool all = t.width > 2 * inset && t.height > 2 * inset;
    if (all) {
      std::vector<uint8_t> alpha = UiGlBackend::alphaOf(t.id, t.width, t.height);
      for (int y = inset; all && y < t.height - inset; ++y)
        for (int x = inset; all && x < t.width - inset; ++x) all = alpha[static_cast<size_t>(y * t.width + x)] == 255;
    }
    return opaque.emplace(key, all).first->second;
  }

  void fillPlain(const Affine& m, const UiBox& box, Color color, Image::Fill fill, float amount) {
    PixelBox b = pixels(m, box);
    float r = panelRounding(b, k, width, height);
    switch (fill) {
      case Image::Fill::Horizontal: {
        if (amount <= 0) return;
        float x = b.min.x + b.w() * amount;
        list->PushClipRect(b.min, {x, b.max.y}, true);
        list->AddRectFilled(b.min, b.max, rgba(color), r);
        list->PopClipRect();
        return;
      }
      case Image::Fill::Vertical: {
        if (amount <= 0) return;
        float y = b.max.y - b.h() * amount;
        list->PushClipRect({b.min.x, y}, b.max, true);
        list->AddRectFilled(b.min, b.max, rgba(color), r);
        list->PopClipRect();
        return;
      }
      case Image::Fill::Radial: radial(b, amount, rgba(color), 0, {0, 0}, {1, 1}); return;
      case Image::Fill::None: plainPanel(m, box, color); return;
    }
  }

  // A pie from the top, clockwise, over the box (and its texture coordinates).
  void radial(const PixelBox& b, float amount, ImU32 col, ImTextureID texture, ImVec2 uv0, ImVec2 uv1) {
    if (amount <= 0) return;
    ImVec2 c{(b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f};
    auto uvAt = [&](ImVec2 p) {
      float u = (p.x - b.min.x) / std::max(1.0f, b.w()), v = (p.y - b.min.y) / std::max(1.0f, b.h());
      return ImVec2{uv0.x + (uv1.x - uv0.x) * u, uv0.y + (uv1.y - uv0.y) * v};
    };
    // Points on the box's edge at angles from straight up, clockwise.
    auto edge = [&](float angle) {
      float dx = std::sin(angle), dy = -std::cos(angle);
      float sx = std::fabs(dx) > 1e-6f ? (b.w() * 0.5f) / std::fabs(dx) : 1e9f;
      float sy = std::fabs(dy) > 1e-6f ? (b.h() * 0.5f) / std::fabs(dy) : 1e9f;
      float s = std::min(sx, sy);
      return ImVec2{c.x + dx * s, c.y + dy * s};
    };
    int steps = std::max(4, static_cast<int>(amount * 64));
    if (texture) list->PushTextureID(texture);
    list->PrimReserve(steps * 3, steps * 3);
    ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (int i = 0; i < steps; ++i) {
      float a0 = 2 * kPi * amount * static_cast<float>(i) / static_cast<float>(steps);
      float a1 = 2 * kPi * amount * static_cast<float>(i + 1) / static_cast<float>(steps);
      ImVec2 p0 = edge(a0), p1 = edge(a1);
      list->PrimVtx(c, texture ? uvAt(c) : white, col);
      list->PrimVtx(p0, texture ? uvAt(p0) : white, col);
      list->PrimVtx(p1, texture ? uvAt(p1) : white, col);
    }
    if (texture) list->PopTextureID();
  }

  void spriteImage(const Affine& m, UiBox box, const Sprite& sprite, Color color, const Image* image) {
    const Texture& t = textures.get(sprite, false);
    auto id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t.id));
    ImU32 col = rgba(color);
    bool solid = ((col >> IM_COL32_A_SHIFT) & 0xFF) == 0xFF;
    if (image && image->preserveAspect() && t.width > 0 && t.height > 0) {
      float aspect = static_cast<float>(t.width) / static_cast<float>(t.height);
      Vec2 s = box.size;
      Vec2 fit = s.x / s.y > aspect ? Vec2{s.y * aspect, s.y} : Vec2{s.x, s.x / aspect};
      box = {box.min + (s - fit) * 0.5f, fit};
    }
    if (m.turned()) {
      list->AddImageQuad(id, m(box.min), m({box.min.x + box.size.x, box.min.y}), m(box.min + box.size),
                         m({box.min.x, box.min.y + box.size.y}), {0, 0}, {1, 0}, {1, 1}, {0, 1}, col);
      return;
    }
    PixelBox b = pixels(m, box);
    // Drawn at its size or larger, the picture's mipmaps are never read.
    ImTextureID whole = magnified(t, b) ? UiGlBackend::largestLevel(t.id) : id;
    Image::Fill fill = image ? image->fillMethod() : Image::Fill::None;
    float amount = image ? image->fillAmount() : 1;
    if (fill == Image::Fill::Radial) {
      radial(b, amount, col, whole, {0, 0}, {1, 1});
      return;
    }
    if (fill != Image::Fill::None && amount <= 0) return;
    if (t.border <= 0) {
      if (fill == Image::Fill::Horizontal)
        list->AddImage(whole, b.min, {b.min.x + b.w() * amount, b.max.y}, {0, 0}, {amount, 1}, col);
      else if (fill == Image::Fill::Vertical)
        list->AddImage(whole, {b.min.x, b.max.y - b.h() * amount}, b.max, {0, 1 - amount}, {1, 1}, col);
      else
        shownParts(whole, t, b, col);
      // Its mipmap levels are as opaque as the picture is.
      if (fill == Image::Fill::None && solid && opaqueWithin(t, 0)) covers(b);
      return;
    }
    // A nine-sliced fill keeps its rounded ends: the whole image, cut to the filled part.
    bool clipped = fill != Image::Fill::None;
    if (fill == Image::Fill::Horizontal) list->PushClipRect(b.min, {b.min.x + b.w() * amount, b.max.y}, true);
    if (fill == Image::Fill::Vertical) list->PushClipRect({b.min.x, b.max.y - b.h() * amount}, b.max, true);
    // Nine slices: the edges keep their size (in reference units, one per pixel).
    float bx = std::min(t.border * k * m.scaleX(), b.w() * 0.5f), by = std::min(t.border * k * m.scaleY(), b.h() * 0.5f);
    float ux = t.border / static_cast<float>(t.width), uy = t.border / static_cast<float>(t.height);
    float xs[4] = {b.min.x, b.min.x + bx, b.max.x - bx, b.max.x};
    float ys[4] = {b.min.y, b.min.y + by, b.max.y - by, b.max.y};
    float us[4] = {0, ux, 1 - ux, 1};
    float vs[4] = {0, uy, 1 - uy, 1};
    // The slices do not overlap, so their order is free: those stretched
    // to their size or larger (the middle, mostly) go last, in one draw,
    // reading their largest level alone.
    auto fx = static_cast<float>(t.width), fy = static_cast<float>(t.height);
    for (bool stretched : {false, true})
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
          if (w <= 0 || h <= 0) continue;
          bool grown = (us[i + 1] - us[i]) * fx <= 0.95f * w && (vs[j + 1] - vs[j]) * fy <= 0.95f * h;
          if (grown != stretched) continue;
          list->AddImage(grown ? UiGlBackend::largestLevel(t.id) : id, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]},
                         {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, col);
          // The middle, read from its largest level only, with the texels its
          // edge's filtering reaches.
          if (i == 1 && j == 1 && grown && !clipped && solid && opaqueWithin(t, static_cast<int>(t.border) - 1))
            covers({{xs[1], ys[1]}, {xs[2], ys[2]}});
        }
    if (clipped) list->PopClipRect();
  }

  // The whole picture over the box, drawing only the parts that show.
  void shownParts(ImTextureID id, const Texture& t, const PixelBox& b, ImU32 col) {
    const UiCoverage* coverage = coverageOf(t, b);
    if (!coverage || coverage->whole()) {
      list->AddImage(id, b.min, b.max, {0, 0}, {1, 1}, col);
      return;
    }
    auto fx = static_cast<float>(t.width), fy = static_cast<float>(t.height);
    // The picture's edges land exactly where the whole quad's would.
    auto px = [&](int x) { return x == t.width ? b.max.x : b.min.x + b.w() * (static_cast<float>(x) / fx); };
    auto py = [&](int y) { return y == t.height ? b.max.y : b.min.y + b.h() * (static_cast<float>(y) / fy); };
    for (const UiCoverage::Rect& r : coverage->rects())
      list->AddImage(id, {px(r.x0), py(r.y0)}, {px(r.x1), py(r.y1)},
                     {static_cast<float>(r.x0) / fx, static_cast<float>(r.y0) / fy},
                     {static_cast<float>(r.x1) / fx, static_cast<float>(r.y1) / fy}, col);
  }

  // No pixel spans a texel (with room for a driver's rounding of the mipmap level).
  static bool magnified(const Texture& t, const PixelBox& b) {
    return static_cast<float>(t.width) <= 0.95f * b.w() && static_cast<float>(t.height) <= 0.95f * b.h();
  }

  // Null when the picture is drawn so small that its reads reach too far
  // (deep mipmap levels) to leave anything out.
  const UiCoverage* coverageOf(const Texture& t, const PixelBox& b) {
    if (b.w() <= 0 || b.h() <= 0) return nullptr;
    // Texels a pixel spans, a little over: it picks the mipmap levels read.
    float span = std::max(static_cast<float>(t.width) / b.w(), static_cast<float>(t.height) / b.h()) * 1.1f;
    int level = span <= 1 ? -1 : static_cast<int>(std::ceil(std::log2(span)));
    if (level > 3) return nullptr;
    // Bilinear reads take the texels next to the point; a level's texel
    // spans 2^level (three for the last of an odd side) of the largest.
    int reach = level < 0 ? 2 : 4 << level;
    auto key = std::make_pair(t.id, reach);
    auto it = coverages.find(key);
    if (it == coverages.end())
      it = coverages.emplace(key, UiCoverage(t.width, t.height, UiGlBackend::alphaOf(t.id, t.width, t.height), reach)).first;
    return &it->second;
  }

  // ---- buttons ----

  enum class Look { Normal, Hover, Pressed, Disabled };

  Look lookOf(const Button& b) const {
    if (!b.interactable()) return Look::Disabled;
    if (b.pressed()) return Look::Pressed;
    if (&b == hovered) return Look::Hover;
    return Look::Normal;
  }

  // A button without a sprite: shadow, a darker lip at the bottom, the face and a gloss.
  void plainButton(const Affine& m, const UiBox& box, Color color, Look look) {
    PixelBox b = pixels(m, box);
    float r = std::min(16.0f * k, 0.3f * std::min(b.w(), b.h()));
    float lip = std::min(7.0f * k, b.h() * 0.12f);
    if (look == Look::Pressed) lip *= 0.35f;
    auto under = [&] {  // the shadow and the lip
      list->AddRectFilled({b.min.x, b.min.y + 4 * k}, {b.max.x, b.max.y + 6 * k}, rgba({0, 0, 0, 0.22f * color.a}), r);
      list->AddRectFilled(b.min, b.max, rgba(shade(color, 0.68f)), r);
    };
    ImVec2 faceMax{b.max.x, b.max.y - lip};
    if (auto hidden = solidInside({b.min, faceMax}, r, rgba(color))) {
      for (const PixelBox& part : around(*hidden)) {
        list->PushClipRect(part.min, part.max, true);
        under();
        list->PopClipRect();
      }
    } else {
      under();
    }
    list->AddRectFilled(b.min, faceMax, rgba(color), r);
    list->AddRectFilled({b.min.x + 3 * k, b.min.y + 3 * k}, {b.max.x - 3 * k, b.min.y + (b.h() - lip) * 0.48f},
                        rgba({1, 1, 1, 0.14f * color.a}), std::max(0.0f, r - 3 * k), ImDrawFlags_RoundCornersTop);
  }

  // Whole pixels where a rounded rectangle of this colour covers what is
  // under it outright (clear of its corners and its soft edge), when that
  // is worth leaving out of the layers under it: none if it is see-through.
  std::optional<PixelBox> solidInside(const PixelBox& shape, float rounding, ImU32 col) const {
    if ((col >> IM_COL32_A_SHIFT & 0xff) != 0xff) return std::nullopt;
    ImVec2 clipMin = list->GetClipRectMin(), clipMax = list->GetClipRectMax();
    auto whole = [](float v) { return std::floor(v) == v; };
    if (!whole(clipMin.x) || !whole(clipMin.y) || !whole(clipMax.x) || !whole(clipMax.y)) return std::nullopt;
    constexpr float kEdge = 1.5f;  // the soft edge reaches half a pixel in; a margin over that
    PixelBox solid{{std::ceil(shape.min.x + kEdge), std::ceil(shape.min.y + rounding + kEdge)},
                   {std::floor(shape.max.x - kEdge), std::floor(shape.max.y - rounding - kEdge)}};
    constexpr float kWorthIt = 3000;  // pixels; below this the extra draws cost more
    if (solid.w() < 8 || solid.h() < 8 || solid.w() * solid.h() < kWorthIt) return std::nullopt;
    return solid;
  }

  // The current clip less `hole`, in four boxes that share no pixel.
  std::array<PixelBox, 4> around(const PixelBox& hole) const {
    ImVec2 lo = list->GetClipRectMin(), hi = list->GetClipRectMax();
    return {PixelBox{lo, {hi.x, hole.min.y}}, PixelBox{{lo.x, hole.max.y}, hi},
            PixelBox{{lo.x, hole.min.y}, {hole.min.x, hole.max.y}}, PixelBox{{hole.max.x, hole.min.y}, {hi.x, hole.max.y}}};
  }

  void focusRing(const Affine& m, const UiBox& box) {
    PixelBox b = pixels(m, box);
    float grow = 7 * k;
    float pulse = 0.65f + 0.35f * static_cast<float>(std::sin(time * 6.0));
    float r = std::min(22.0f * k, 0.3f * std::min(b.w(), b.h()) + grow);
    list->AddRect({b.min.x - grow, b.min.y - grow}, {b.max.x + grow, b.max.y + grow},
                  rgba({1.0f, 0.88f, 0.3f, pulse}), r, 0, 5 * k);
  }

  void shine(const Affine& m, const UiBox& box, float position) {
    PixelBox b = pixels(m, box);
    float x = b.min.x + b.w() * position, band = std::max(10.0f * k, b.w() * 0.12f), slant = b.h() * 0.5f;
    list->PushClipRect(b.min, b.max, true);
    ImVec2 quad[4] = {{x - band, b.max.y}, {x, b.max.y}, {x + slant, b.min.y}, {x + slant - band, b.min.y}};
    list->AddConvexPolyFilled(quad, 4, rgba({1, 1, 1, 0.35f}));
    list->PopClipRect();
  }

  // ---- sliders ----

  void plainSlider(const Affine& m, const UiBox& box, const Slider& s) {
    PixelBox b = pixels(m, box);
    float h = std::min(b.h(), 22 * k);
    float cy = (b.min.y + b.max.y) * 0.5f;
    ImVec2 t0{b.min.x, cy - h * 0.5f}, t1{b.max.x, cy + h * 0.5f};
    list->AddRectFilled(t0, t1, rgba({0.05f, 0.07f, 0.1f, 0.7f}), h * 0.5f);
    float v = std::clamp(s.normalizedValue(), 0.0f, 1.0f);
    float x = b.min.x + b.w() * v;
    if (v > 0) list->AddRectFilled(t0, {std::max(x, t0.x + h), t1.y}, rgba({0.25f, 0.76f, 1.0f, 1}), h * 0.5f);
    list->AddCircleFilled({x, cy + 2 * k}, h * 0.8f, rgba({0, 0, 0, 0.3f}));
    list->AddCircleFilled({x, cy}, h * 0.8f, rgba({0.97f, 0.98f, 1.0f, 1}));
  }

  // ---- text ----

  void text(const Affine& m, const UiBox& box, const Text& t) {
    if (t.text().empty() || t.color.a <= 0.003f) return;
    PixelBox b = pixels(m, box);
    // The affine already maps reference units to pixels. Scaled down (a small
    // or 4:3 window), no text falls below kMinTextPixels unless it is that
    // small in the reference layout itself (or a tween shrinks it).
    float px = t.fontSize() * m.scaleY();
    px = std::max(px, std::min(kMinTextPixels, t.fontSize() * m.scaleY() / k));
    if (px < 2) return;
    ImFont* f = fonts->font(t.bold(), px);
    float scale = px / f->FontSize;
    // Break into lines that fit the box, each aligned on its own.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* s = t.text().c_str();
    const char* end = s + t.text().size();
    float wrap = std::max(b.w(), px);
    while (s < end) {
      const char* lineEnd = s;
      while (lineEnd < end && *lineEnd != '\n') ++lineEnd;
      const char* cut = f->CalcWordWrapPositionA(scale, s, lineEnd, wrap);
      if (cut == s) cut = std::min(lineEnd, s + 1);
      lines.emplace_back(s, cut);
      s = cut;
      while (s < end && *s == ' ') ++s;
      if (s < end && *s == '\n' && s == lineEnd) ++s;
    }
    float lineHeight = px * 1.12f;
    float y = (b.min.y + b.max.y) * 0.5f - lineHeight * static_cast<float>(lines.size()) * 0.5f;
    bool shadowed = luminance(t.color) > 0.45f;
    for (auto [a, z] : lines) {
      while (z > a && z[-1] == ' ') --z;
      float w = f->CalcTextSizeA(px, 1e9f, 0, a, z).x;
      float x = t.align() == Text::Align::Left ? b.min.x : t.align() == Text::Align::Right ? b.max.x - w
                                                                                          : (b.min.x + b.max.x - w) * 0.5f;
      float lift = (lineHeight - px) * 0.5f;
      if (shadowed) {
        float o = std::max(1.0f, px * 0.06f);
        list->AddText(f, px, {x + o * 0.6f, y + lift + o}, rgba({0, 0, 0, 0.5f * t.color.a}), a, z);
      }
      list->AddText(f, px, {x, y + lift}, rgba(t.color), a, z);
      y += lineHeight;
    }
  }

  // ---- walk ----

  void drawObject(GameObject& o, const Affine& parent) {
    if (!o.activeInHierarchy()) return;
    auto* rect = o.getComponent<UiRect>();
    Affine m = parent;
    UiBox box{};
    const Button* button = o.getComponent<Button>();
    if (button && button->enabled())
      if (const Image* img = button->image()) buttonOf[img] = button;
    if (rect) {
      box = rect->box();
      Vec3 s = o.transform().localScale();
      float turn = o.transform().localRotation().eulerAngles().z;
      if (turn > 180) turn -= 360;
      Vec2 pivot = box.min + box.size * rect->pivot;
      Vec2 shift{};
      float grow = 1;
      if (button && button->enabled()) {  // the whole button, with what it holds, reacts
        Look look = lookOf(*button);
        if (look == Look::Hover) grow = 1.04f;
        if (look == Look::Pressed) grow = 0.97f, shift = {0, 3};
      }
      if (s.x != 1 || s.y != 1 || turn != 0 || grow != 1 || shift != Vec2{})
        m = parent.then(Affine::about(pivot, -turn, {s.x * grow, s.y * grow}, shift));
    }
    if (rect) drawGraphics(o, m, box);
    for (Transform* child : o.transform().children()) drawObject(child->gameObject(), m);
    if (rect && button && button == focused) {
      PlainShapes plain(*list);
      focusRing(m, box);
    }
  }

  void drawGraphics(GameObject& o, const Affine& m, const UiBox& box) {
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* image = dynamic_cast<const Image*>(c.get())) {
        drawImage(*image, m, box);
      } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
        text(m, box, *t);
      } else if (auto* s = dynamic_cast<const Slider*>(c.get()); s && !s->fill()) {
        PlainShapes plain(*list);
        plainSlider(m, box, *s);
      } else if (auto* sweep = dynamic_cast<const UiShine*>(c.get()); sweep && sweep->shineVisible()) {
        PlainShapes plain(*list);
        shine(m, box, sweep->shinePosition());
      }
    }
  }

  void drawImage(const Image& image, const Affine& m, const UiBox& box) {
    auto it = buttonOf.find(&image);
    const Button* button = it == buttonOf.end() ? nullptr : it->second;
    Color color = image.color;
    const Sprite* sprite = image.sprite();
    if (button) {
      Look look = lookOf(*button);
      if (look == Look::Disabled) {
        if (button->disabledSprite()) sprite = button->disabledSprite();
        float grey = luminance(color);
        color = {grey * 0.8f + color.r * 0.2f, grey * 0.8f + color.g * 0.2f, grey * 0.8f + color.b * 0.2f, color.a * 0.6f};
      } else if (look == Look::Pressed) {
        if (button->pressedSprite()) sprite = button->pressedSprite();
        color = shade(color, 0.85f);
      } else if (look == Look::Hover) {
        color = {std::min(1.0f, color.r * 1.08f + 0.03f), std::min(1.0f, color.g * 1.08f + 0.03f),
                 std::min(1.0f, color.b * 1.08f + 0.03f), color.a};
      }
      if (!sprite && !m.turned() && image.fillMethod() == Image::Fill::None) {
        PlainShapes plain(*list);
        plainButton(m, box, color, look);
        return;
      }
    }
    if (sprite) {
      spriteImage(m, box, *sprite, color, &image);
    } else {
      PlainShapes plain(*list);
      fillPlain(m, box, color, image.fillMethod(), image.fillAmount());
    }
  }

  void prepare(Scene& scene, const UiEvents& events, const InputState& input, int w, int h, double realTime) {
    width = std::max(1, w);
    height = std::max(1, h);
    k = static_cast<float>(height) / UiScreen::fit(static_cast<float>(width), static_cast<float>(height)).y;
    time = realTime;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    list = ImGui::GetBackgroundDrawList();
    cover.clear();
    buttonOf.clear();
    focused = events.focused();
    hovered = nullptr;
    if (!input.pointerHeld())
      for (Transform* t = [&]() -> Transform* {
             GameObject* o = UiEvents::hit(scene, input.pointerPosition());
             return o ? &o->transform() : nullptr;
           }();
           t && !hovered; t = t->parent())
        if (auto* b = t->gameObject().getComponent<Button>(); b && b->enabled()) hovered = b;

    std::vector<std::pair<int, GameObject*>> canvases;
    for (GameObject* r : scene.roots())
      if (auto* c = r->getComponent<Canvas>(); c && c->enabled()) canvases.emplace_back(c->order, r);
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    Affine root{k, 0, 0, k, 0, 0};
    for (auto& [order, object] : canvases) drawObject(*object, root);
    ImGui::Render();
  }
};

UiPainter::UiPainter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
UiPainter::~UiPainter() = default;

std::unique_ptr<UiPainter> UiPainter::create(TextureCache& textures, std::unique_ptr<UiFonts> fonts,
                                             std::string& error) {
  auto impl = std::make_unique<Impl>(textures, std::move(fonts));
  if (!impl->init(error)) return nullptr;
  return std::unique_ptr<UiPainter>(new UiPainter(std::move(impl)));
}

void UiPainter::prepare(Scene& scene, const UiEvents& events, const InputState& input, int width, int height,
                        double realTime) {
  impl_->prepare(scene, events, input, width, height, realTime);
}

void UiPainter::submit() { impl_->gl->render(*ImGui::GetDrawData()); }

const ScreenCover& UiPainter::cover() const { return impl_->cover; }

}  // namespace engine
