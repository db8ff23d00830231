/*
 * Registers the renderer base and turns local boxes into world boxes; an empty box stays empty.
 */
#include "engine/render/Renderer.h"

TREKMOOR_REGISTER(engine::Renderer, "Renderer", t) {}

namespace engine {

Bounds Renderer::toWorld(const Bounds& local) const {
  Bounds out;
  if (local.empty) return out;
  const Transform& tr = transform();
  Vec3 origin = tr.position();
  Quat rotation = tr.rotation();
  Vec3 s = tr.lossyScale();
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner: 5 takes max x, min y, max z. Scale comes before rotation, as
    // it follows local axes.
    Vec3 corner{i & 1 ? local.max.x : local.min.x, i & 2 ? local.max.y : local.min.y,
                i & 4 ? local.max.z : local.min.z};
    out.encapsulate(origin + rotation * scale(s, corner));
  }
  return out;
}

}  // namespace engine
