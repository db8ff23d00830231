#include "engine/core/Clock.h"

#include <algorithm>

#include "engine/runtime/Engine.h"

namespace engine {

void Clock::beginFrame(double realDelta) {
  realDelta = std::clamp(realDelta, 0.0, kMaxFrameDelta);
  unscaledDelta_ = static_cast<float>(realDelta);
  delta_ = unscaledDelta_ * timeScale_;
  gameTime_ += delta_;
  realTime_ += realDelta;
  accumulator_ += delta_;
  ++frame_;
}

bool Clock::takeFixedStep() {
  // A hair of tolerance keeps steps from slipping a frame on rounding.
  if (accumulator_ + 1e-9 < kFixedStep) return false;
  accumulator_ -= kFixedStep;
  fixedTime_ += kFixedStep;
  return true;
}

float Time::deltaTime() { return Engine::current().clock().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::current().clock().unscaledDeltaTime(); }
float Time::timeScale() { return Engine::current().clock().timeScale(); }
void Time::setTimeScale(float scale) { Engine::current().clock().setTimeScale(scale); }
double Time::time() { return Engine::current().clock().gameTime(); }
double Time::realtimeSinceStartup() { return Engine::current().clock().realTime(); }
uint64_t Time::frameCount() { return Engine::current().clock().frameCount(); }

double currentGameTime() { return Engine::current().clock().gameTime(); }
double currentRealTime() { return Engine::current().clock().realTime(); }

}  // namespace engine
