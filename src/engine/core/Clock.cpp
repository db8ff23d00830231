/*
 * Advances game and real time by one frame and hands out the game time in fixed steps.
 * beginFrame() comes first in a frame; takeFixedStep() is then called until it returns false, and
 * the remainder carries over. The static readers use the clock set in Current and abort without
 * one.
 */
#include "engine/core/Clock.h"

#include <algorithm>

#include "engine/core/Current.h"

namespace engine {

void Clock::beginFrame(double realDelta) {
  // A 1 s stall counts as 0.333 s: at time scale 1 that is 16 fixed steps from an empty
  // accumulator, not 50.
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

float Time::deltaTime() { return Current<Clock>::get().deltaTime(); }
float Time::unscaledDeltaTime() { return Current<Clock>::get().unscaledDeltaTime(); }
float Time::timeScale() { return Current<Clock>::get().timeScale(); }
void Time::setTimeScale(float scale) { Current<Clock>::get().setTimeScale(scale); }
double Time::time() { return Current<Clock>::get().gameTime(); }
double Time::realtimeSinceStartup() { return Current<Clock>::get().realTime(); }
uint64_t Time::frameCount() { return Current<Clock>::get().frameCount(); }

double currentGameTime() { return Current<Clock>::get().gameTime(); }
double currentRealTime() { return Current<Clock>::get().realTime(); }

}  // namespace engine
