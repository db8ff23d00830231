/*
 * Keeps the on-screen input mode and a handle to the current settings object as globals of the
 * process. The object's awake makes it the current one, and brakeSoundLimit falls back to the
 * default without one.
 */
#include "platform/drive/DriveSettings.h"

#include <algorithm>

namespace platform {

namespace {
int32_t gInputMode = 0;  // a MobileInputMode; an int so scripts can show it
engine::Handle<DriveSettings> gCurrent;
}  // namespace

void setMobileInputMode(MobileInputMode mode) {
  gInputMode = static_cast<int32_t>(mode);
}
MobileInputMode mobileInputMode() {
  return static_cast<MobileInputMode>(gInputMode);
}

void DriveSettings::setMaxBrakeSoundVolume(float volume) {
  maxBrakeSoundVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

DriveSettings* DriveSettings::current() {
  return gCurrent.get();
}

float DriveSettings::brakeSoundLimit() {
  DriveSettings* s = current();
  return s ? s->maxBrakeSoundVolume_ : kDefaultBrakeSoundVolume;
}

void DriveSettings::awake() {
  // A value loaded through the registered field bypasses the setter, so it is clamped here. The
  // last object to awake becomes current.
  maxBrakeSoundVolume_ = std::clamp(maxBrakeSoundVolume_, 0.0f, 1.0f);
  gCurrent = this;
}

}  // namespace platform

TREKMOOR_REGISTER(platform::DriveSettings, "DriveSettings", t) {
  t.field("maxBrakeSoundVolume", &platform::DriveSettings::maxBrakeSoundVolume_);
  t.staticField("mobileInputMode", &platform::gInputMode);
}
