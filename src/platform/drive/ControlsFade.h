#pragma once
// Fades the on-screen driving controls under its object out while the
// keyboard or a gamepad drives, and back in at the first pointer press on
// them. Only their drawing fades (the alpha of their graphics): every object
// stays as active as the game set it, and a press still reaches them.
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {
class Graphic;
}

namespace platform {

class ControlsFade : public engine::Component {
  TREKMOOR_REFLECT(ControlsFade)
 public:
  float fadeSeconds = 0.6f;  // real seconds from shown to gone, and back

  float alpha() const { return alpha_; }
  void update() override;

 private:
  void collect();
  bool keysDrive() const;
  bool pressedOnControls() const;
  void apply();

  struct Part {
    engine::Graphic* graphic;
    float alpha;  // its own, when fully shown
  };
  std::vector<Part> parts_;
  bool collected_ = false;
  float alpha_ = 1;
  float target_ = 1;
};

}  // namespace platform
