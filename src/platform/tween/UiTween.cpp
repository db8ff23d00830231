/*
 * Loops an offset from a rest pose captured on waking. While playing, update() advances the phase,
 * weight() turns it into a factor from 0 to 1, and apply() writes rest plus amount times that
 * factor, so rounding never builds up in the pose.
 */
#include "platform/tween/UiTween.h"

#include <cmath>
#include <numbers>

#include "engine/core/Clock.h"
#include "engine/ui/UiRect.h"

TREKMOOR_REGISTER(platform::UiTween, "UiTween", t) {
  t.enumField("property", &platform::UiTween::property, {"Scale", "Position"});
  t.enumField("shape", &platform::UiTween::shape, {"Pulse", "Bounce"});
  t.FIELD(amount);
  t.FIELD(period);
  t.FIELD(autoPlay);
  t.readOnly("playing", &platform::UiTween::playing_);
  t.readOnly("phase", &platform::UiTween::phase_);
  t.handler("Play", &platform::UiTween::Play);
  t.handler("Pause", &platform::UiTween::Pause);
}

namespace platform {

void UiTween::awake() {
  restScale_ = transform().localScale();
  restPosition_ = transform().localPosition();
  if (auto* r = getComponent<engine::UiRect>()) restUiPosition_ = r->position;
  // A play or pause asked for before waking has already set playing_, which autoPlay must not
  // overwrite.
  if (!asked_) playing_ = autoPlay;
}

float UiTween::weight() const {
  if (period <= 0) return 0;
  double t = std::fmod(phase_, period) / period;
  if (shape == Shape::Bounce) return static_cast<float>(std::abs(std::sin(std::numbers::pi * t)));
  // At phase 0.2 of 0.8, t is 0.25: a pulse gives 0.5, a bounce about 0.71. Both peak at t = 0.5.
  return static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * t));
}

void UiTween::update() {
  if (!playing_) return;
  phase_ = period > 0 ? std::fmod(phase_ + engine::Time::unscaledDeltaTime(), period) : 0;
  apply();
}

void UiTween::apply() {
  float w = weight();
  if (property == Property::Scale) {
    transform().setLocalScale({restScale_.x * (1 + amount.x * w), restScale_.y * (1 + amount.y * w),
                               restScale_.z * (1 + amount.z * w)});
  } else if (auto* r = getComponent<engine::UiRect>()) {
    // A UiRect is moved in its own plane; amount.z has no effect here.
    r->position = {restUiPosition_.x + amount.x * w, restUiPosition_.y + amount.y * w};
  } else {
    transform().setLocalPosition(restPosition_ + amount * w);
  }
}

}  // namespace platform
