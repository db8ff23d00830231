#pragma once
// The driving package's settings. A scene holds one DriveSettings object;
// the vehicles of that scene read it (with none, the defaults hold). The
// on-screen input mode is global and kept for the whole process.
#include "engine/core/Handle.h"
#include "engine/scene/Reflection.h"

namespace platform {

enum class MobileInputMode { TouchButtons, Gyro, SteeringWheel, Joystick };

// Chooses which set of on-screen controls the vehicles use, for the rest of the run.
void setMobileInputMode(MobileInputMode mode);
MobileInputMode mobileInputMode();

class DriveSettings : public engine::Component {
  TREKMOOR_REFLECT(DriveSettings)
 public:
  static constexpr float kDefaultBrakeSoundVolume = 0.7f;

  // The loudest the brake and skid sound may get, 0..1 (0 silences it).
  float maxBrakeSoundVolume() const { return maxBrakeSoundVolume_; }
  void setMaxBrakeSoundVolume(float volume);

  // The settings the running scene's vehicles follow (null: none in the scene).
  static DriveSettings* current();
  static float brakeSoundLimit();

  void awake() override;

 private:
  float maxBrakeSoundVolume_ = kDefaultBrakeSoundVolume;
};

}  // namespace platform
