#pragma once
// A sweep of light over a button while the effect is enabled: a slanted band
// crosses the object's box from left to right in `duration` seconds, rests
// for `interval`, and crosses again. Enabling starts a fresh sweep. The
// renderer draws the band where sweep() says; times are real seconds.
#include "engine/scene/Reflection.h"

namespace platform {

class ShineEffect : public engine::Component {
  TREKMOOR_REFLECT(ShineEffect)
 public:
  float duration = 0.6f;
  float interval = 1.8f;
  float width = 0.25f;  // of the band, as a fraction of the box's width
  float angle = 20;     // slant of the band, degrees from upright
  engine::Color color{1, 1, 1, 0.55f};

  void enable() { setEnabled(true); }
  // The band's centre across the box, 0 (left edge) to 1 (right edge), or a
  // value below 0 while it rests between sweeps.
  float sweep() const;

  void onEnable() override { elapsed_ = 0; }
  void update() override;

 private:
  void Enable() { enable(); }
  double elapsed_ = 0;
};

}  // namespace platform
