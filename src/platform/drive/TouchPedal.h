#pragma once
// An on-screen button held to drive: accelerate, brake (and reverse once
// stopped), steer left or right, or pull the handbrake. It is held while
// the pointer that pressed it stays on it.
#include "platform/drive/OnScreenControl.h"

namespace platform {

class TouchPedal : public OnScreenControl {
  TREKMOOR_REFLECT(TouchPedal)
 public:
  enum class Action { Accelerate, Brake, Left, Right, Handbrake };
  Action action() const { return action_; }
  bool held() const { return held_; }

  void contribute(DriveInput& in) const override;
  void pointerDown(engine::Vec2 p) override;
  void pointerDrag(engine::Vec2 p) override;
  void pointerUp(engine::Vec2 p) override;

 protected:
  void release() override { held_ = false; }

 private:
  Action action_ = Action::Accelerate;
  bool held_ = false;
};

}  // namespace platform
