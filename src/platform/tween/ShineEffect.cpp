#include "platform/tween/ShineEffect.h"

#include <cmath>

#include "engine/core/Clock.h"

TREKMOOR_REGISTER(platform::ShineEffect, "ShineEffect", t) {
  t.field("duration", &platform::ShineEffect::duration);
  t.field("interval", &platform::ShineEffect::interval);
  t.field("width", &platform::ShineEffect::width);
  t.field("angle", &platform::ShineEffect::angle);
  t.field("color", &platform::ShineEffect::color);
  t.readOnly("elapsed", &platform::ShineEffect::elapsed_);
  t.handler("Enable", &platform::ShineEffect::Enable);
}

namespace platform {

float ShineEffect::sweep() const {
  double cycle = duration + interval;
  if (duration <= 0 || cycle <= 0) return -1;
  double t = std::fmod(elapsed_, cycle);
  return t < duration ? static_cast<float>(t / duration) : -1.0f;
}

void ShineEffect::update() { elapsed_ += engine::Time::unscaledDeltaTime(); }

}  // namespace platform
