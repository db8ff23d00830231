#pragma once
// Layout of a UI object inside its parent, in the UI's reference units
// (1920 x 1080 for a 16:9 screen; the height always spans 1080), y down:
//   anchor box = parent box scaled by anchorMin..anchorMax
//   size       = anchor box size + size
//   pivot pos  = anchor box origin + anchor box size * pivot + position
#include "engine/scene/Reflection.h"

namespace engine {

struct UiBox {
  Vec2 min{}, size{};
  bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  Vec2 center() const { return min + size * 0.5f; }
};

class UiRect : public Component {
  TREKMOOR_REFLECT(UiRect)

 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{};
  Vec2 size{100, 100};

  // The box on screen, in reference units (the root canvas spans the screen).
  UiBox box() const;
  UiBox boxIn(const UiBox& parent) const;
};

// Size of the screen in UI reference units (set by the window; 16:9 headless).
// The 1920 x 1080 reference box always fits whole: a wider screen gains
// units at the sides, a narrower one (4:3) above and below, so a layout
// centred on the screen is never cut off.
struct UiScreen {
  static constexpr float kReferenceWidth = 1920, kReferenceHeight = 1080;
  static Vec2 size();
  static void setSize(Vec2 s);
  // The screen in reference units for a window of this many pixels.
  static Vec2 fit(float pixelWidth, float pixelHeight);
};

}  // namespace engine
