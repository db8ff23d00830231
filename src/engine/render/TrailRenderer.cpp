/*
 * Registers the trail's settings and its Clear handler, and computes its bounds.
 */
#include "engine/render/TrailRenderer.h"

TREKMOOR_REGISTER(engine::TrailRenderer, "TrailRenderer", t) {
  using T = engine::TrailRenderer;
  t.base<engine::Renderer>();
  t.field("time", &T::time_);
  t.field("width", &T::width_);
  t.field("color", &T::color_);
  t.field("emitting", &T::emitting_);
  t.field("minDistance", &T::minDistance_);
  t.handler("Clear", &T::Clear);
}

namespace engine {

Bounds TrailRenderer::worldBounds() const {
  Vec3 c = transform().position();
  // Half the width on every side gives a cube one trail width across, centred on the object,
  // whatever length the ribbon has.
  Vec3 h{width_ * 0.5f, width_ * 0.5f, width_ * 0.5f};
  Bounds b;
  b.encapsulate(c - h);
  b.encapsulate(c + h);
  return b;
}

}  // namespace engine
