/*
 * Recomputes the camera's field of view from the screen's current shape each frame, leaving the
 * authored `fieldOfView` unchanged so the correction does not build up.
 */
#include "game/garage/ShowroomFraming.h"

#include <cmath>
#include <numbers>

#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

TREKMOOR_REGISTER(game::ShowroomFraming, "ShowroomFraming", t) {
  t.FIELD(fieldOfView);
}

namespace game {

float ShowroomFraming::verticalFor(float fieldOfView, float aspect) {
  constexpr float kWide = engine::UiScreen::kReferenceWidth / engine::UiScreen::kReferenceHeight;
  if (aspect >= kWide) return fieldOfView;
  constexpr float kRadians = std::numbers::pi_v<float> / 180;
  // Widens the half-angle's tangent by the ratio of the aspects: 50 degrees on a 4:3 screen
  // becomes about 63.7.
  return 2 * std::atan(std::tan(fieldOfView * kRadians / 2) * kWide / aspect) / kRadians;
}

void ShowroomFraming::lateUpdate() {
  auto* camera = gameObject().getComponent<engine::Camera>();
  engine::Vec2 screen = engine::UiScreen::size();
  if (camera && screen.y > 0) camera->fieldOfView = verticalFor(fieldOfView, screen.x / screen.y);
}

}  // namespace game
