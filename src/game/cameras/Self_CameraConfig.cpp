#include "game/cameras/Self_CameraConfig.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "platform/drive/ChaseCamera.h"

TREKMOOR_REGISTER(game::Self_CameraConfig, "Self_CameraConfig", t) {
  using S = game::Self_CameraConfig;
  t.FIELD(automatic);
  t.FIELD(distance);
  t.FIELD(height);
  t.handler("SetCameraSettings", &S::SetCameraSettings);
}

namespace game {

void Self_CameraConfig::awake() {
  if (!automatic) return;
  // Measured square to the world, so the box follows the vehicle's own axes.
  engine::Quat kept = transform().rotation();
  transform().setRotation(engine::Quat::identity());
  float extent = MaxBoundsExtent(&transform());
  distance = extent * kDistancePerExtent;
  height = std::max(extent * kHeightPerExtent, kLowestHeight);
  transform().setRotation(kept);
}

void Self_CameraConfig::SetCameraSettings() {
  if (auto* chase = scene().findObjectOfType<platform::ChaseCamera>()) {
    chase->distance = distance;
    chase->height = height;
  }
}

namespace {

// Switched on itself and under `root`: while `root` is being switched on
// (its components wake before its children do) such a part counts as shown.
bool switchedOnUnder(const engine::GameObject& part, const engine::Transform* root) {
  for (const engine::Transform* t = &part.transform(); t && t != root; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

}  // namespace

float Self_CameraConfig::MaxBoundsExtent(engine::Transform* obj) {
  engine::Bounds box;
  for (engine::Renderer* r : obj->gameObject().getComponentsInChildren<engine::Renderer>(true)) {
    if (!switchedOnUnder(r->gameObject(), obj)) continue;
    if (r->kind() == engine::Renderer::Kind::Trail || r->kind() == engine::Renderer::Kind::Particles) continue;
    box.encapsulate(r->worldBounds());
  }
  engine::Vec3 half = box.extents();
  return std::max({half.x, half.y, half.z});
}

}  // namespace game
