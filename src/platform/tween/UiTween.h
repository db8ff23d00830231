#pragma once
// An authored attention animation of a UI object: a pulse or bounce of its
// scale, or of its position, that loops while playing. Pause holds the
// object where the animation has it; play goes on from there. The object's
// pose when it wakes is the rest pose. Times are real seconds, so the
// animation runs on under a paused game.
#include "engine/scene/Reflection.h"

namespace platform {

class UiTween : public engine::Component {
  TREKMOOR_REFLECT(UiTween)
 public:
  enum class Property { Scale, Position };
  enum class Shape { Pulse, Bounce };  // a smooth swell, or a hop that lands hard

  Property property = Property::Scale;
  Shape shape = Shape::Pulse;
  engine::Vec3 amount{0.12f, 0.12f, 0};  // at the peak: added scale factor, or offset (UI units on a UiRect)
  float period = 0.8f;                    // seconds of one cycle
  bool autoPlay = false;

  // Asked before the object first wakes, they hold over autoPlay.
  void play() { playing_ = asked_ = true; }
  void pause() {
    playing_ = false;
    asked_ = true;
  }
  bool isPlaying() const { return playing_; }
  // How far out the animation is now: 0 at rest, 1 at the peak.
  float weight() const;

  void awake() override;
  void update() override;

 private:
  void apply();
  void Play() { play(); }
  void Pause() { pause(); }

  bool playing_ = false;
  bool asked_ = false;  // play or pause was called
  double phase_ = 0;  // seconds into the cycle
  engine::Vec3 restScale_{1, 1, 1};
  engine::Vec3 restPosition_{};
  engine::Vec2 restUiPosition_{};
};

}  // namespace platform
