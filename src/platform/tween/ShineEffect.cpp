/*
 * Adds real frame time to one running clock and works out the band's place from that clock
 * whenever asked.
 */
#include "platform/tween/ShineEffect.h"

#include <cmath>

#include "engine/core/Clock.h"

TREKMOOR_REGISTER(platform::ShineEffect, "ShineEffect", t) {
  t.FIELD(duration);
  t.FIELD(interval);
  t.FIELD(width);
  t.FIELD(angle);
  t.FIELD(color);
  t.readOnly("elapsed", &platform::ShineEffect::elapsed_);
  t.handler("Enable", &platform::ShineEffect::Enable);
}

namespace platform {

float ShineEffect::sweep() const {
  double cycle = duration + interval;
  if (duration <= 0 || cycle <= 0) return -1;
  // With the default 0.6 and 1.8 a cycle is 2.4 s: at 2.7 s, t is 0.3, so 0.5.
  double t = std::fmod(elapsed_, cycle);
  return t < duration ? static_cast<float>(t / duration) : -1.0f;
}

void ShineEffect::update() { elapsed_ += engine::Time::unscaledDeltaTime(); }

}  // namespace platform
