#include "platform/drive/RecoveryRequests.h"

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "platform/drive/DriveVehicle.h"

namespace platform {

namespace {

engine::Handle<DriveVehicle>& asked() {
  static engine::Handle<DriveVehicle> h;
  return h;
}

const bool kReset = [] {
  engine::EngineAttachments::add([](engine::Engine&) { asked().reset(); });
  return true;
}();

}  // namespace

void RecoveryRequests::ask(DriveVehicle& vehicle) { asked() = &vehicle; }

bool RecoveryRequests::take(const DriveVehicle& vehicle) {
  if (asked().get() != &vehicle) return false;
  asked().reset();
  return true;
}

}  // namespace platform
