#pragma once
// A hold-to-finish point: the level is won once the player's vehicle has
// stayed inside this volume for 4 s without a break. While it is inside, the
// slider shows the seconds held (so it spans 0 to 4); any collider leaving
// the volume starts the count again from 0 and hides the slider.
#include "engine/runtime/SceneSingleton.h"
#include "engine/ui/Widgets.h"

namespace game {

class PointActivityController : public engine::Component, public engine::SceneSingleton<PointActivityController> {
  TREKMOOR_REFLECT(PointActivityController)
 public:
  static constexpr float kHoldSeconds = 4;

  engine::Slider* ProgressSlider = nullptr;
  bool isEnter = false;  // this point has completed the level; it never does so twice

  void awake() override { registerInstance(this); }
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  void showSlider(bool on);

  float counter = 0;  // seconds held inside
};

}  // namespace game
