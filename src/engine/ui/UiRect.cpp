/*
 * Resolves a box by recursing through the nearest ancestors that have a UiRect, up to the screen.
 * Nothing is cached, so a changed parent or gScreen counts from the next call.
 */
#include "engine/ui/UiRect.h"

TREKMOOR_REGISTER(engine::UiRect, "UiRect", t) {
  t.FIELD(anchorMin);
  t.FIELD(anchorMax);
  t.FIELD(pivot);
  t.FIELD(position);
  t.FIELD(size);
}

namespace engine {

namespace {
Vec2 gScreen{1920, 1080};
}

Vec2 UiScreen::size() { return gScreen; }
void UiScreen::setSize(Vec2 s) { gScreen = s; }

Vec2 UiScreen::fit(float pixelWidth, float pixelHeight) {
  if (!(pixelWidth > 0) || !(pixelHeight > 0)) return {kReferenceWidth, kReferenceHeight};
  // Compares aspect ratios without dividing: 3440 x 1440 is wider than the reference and gives
  // 2580 x 1080, while 1024 x 768 gives 1920 x 1440.
  if (pixelWidth * kReferenceHeight >= pixelHeight * kReferenceWidth)
    return {kReferenceHeight * pixelWidth / pixelHeight, kReferenceHeight};
  return {kReferenceWidth, kReferenceWidth * pixelHeight / pixelWidth};
}

UiBox UiRect::boxIn(const UiBox& parent) const {
  Vec2 aMin = parent.min + parent.size * anchorMin;
  Vec2 aMax = parent.min + parent.size * anchorMax;
  Vec2 aSize = aMax - aMin;
  // With anchors 0 and 1, a size of -20 makes the box 20 units smaller than the parent; with equal
  // anchors, size is the whole extent.
  Vec2 s = aSize + size;
  Vec2 pivotPos = aMin + aSize * pivot + position;
  return {pivotPos - s * pivot, s};
}

UiBox UiRect::box() const {
  Transform* p = transform().parent();
  UiRect* parentRect = nullptr;
  while (p && !(parentRect = p->gameObject().getComponent<UiRect>())) p = p->parent();
  UiBox parentBox = parentRect ? parentRect->box() : UiBox{{0, 0}, UiScreen::size()};
  return boxIn(parentBox);
}

}  // namespace engine
