#pragma once
// Steering by tilting the device. On a desktop the tilt comes from the tilt
// keys (Q left, E right, turning `keySpeed` degrees per second and back when
// let go) or from dragging across this control: `dragSpan` UI units of
// sideways drag tilt it fully. `maxTilt` degrees give full lock.
#include "platform/drive/OnScreenControl.h"

namespace platform {

class TiltSteering : public OnScreenControl {
  TREKMOOR_REFLECT(TiltSteering)
 public:
  float tilt() const { return tilt_; }  // degrees, right is positive

  void contribute(DriveInput& in) const override;
  void pointerDown(engine::Vec2 p) override;
  void pointerDrag(engine::Vec2 p) override;
  void pointerUp(engine::Vec2 p) override;
  void update() override;

 protected:
  void release() override { dragging_ = false; }

 private:
  float maxTilt_ = 30;
  float keySpeed_ = 90;
  float dragSpan_ = 300;
  float tilt_ = 0;
  float dragFrom_ = 0;
  bool dragging_ = false;
};

}  // namespace platform
