#pragma once
// Game and real time of the running engine. Frames advance it; the fixed
// step accumulator hands out 0.02 s steps of game time.
#include <cstdint>

namespace engine {

class Clock {
 public:
  static constexpr double kFixedStep = 0.02;
  static constexpr double kMaxFrameDelta = 1.0 / 3.0;

  void beginFrame(double realDelta);
  // True while another fixed step of game time is due this frame.
  bool takeFixedStep();

  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float deltaTime() const { return inFixedStep_ ? static_cast<float>(kFixedStep) : delta_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  double gameTime() const { return gameTime_; }
  double realTime() const { return realTime_; }
  double fixedTime() const { return fixedTime_; }
  uint64_t frameCount() const { return frame_; }
  void setInFixedStep(bool on) { inFixedStep_ = on; }

 private:
  float timeScale_ = 1;
  float delta_ = 0;
  float unscaledDelta_ = 0;
  double gameTime_ = 0;
  double realTime_ = 0;
  double fixedTime_ = 0;
  double accumulator_ = 0;
  uint64_t frame_ = 0;
  bool inFixedStep_ = false;
};

// The running engine's clock, as game code reads it.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return static_cast<float>(Clock::kFixedStep); }
  static float timeScale();
  static void setTimeScale(float scale);
  static double time();                  // game seconds since start
  static double realtimeSinceStartup();  // real seconds since start
  static uint64_t frameCount();
};

}  // namespace engine
