/*
 * Holds at most one pending request in a static handle: a new ask() replaces one not yet taken,
 * and take() clears it only for the vehicle it names.
 */
#include "platform/drive/RecoveryRequests.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Handle.h"
#include "platform/drive/DriveVehicle.h"

namespace platform {

namespace {

engine::Handle<DriveVehicle>& asked() {
  static engine::Handle<DriveVehicle> h;
  return h;
}

}  // namespace

void RecoveryRequests::attachTo(engine::Engine&) { asked().reset(); }

void RecoveryRequests::ask(DriveVehicle& vehicle) { asked() = &vehicle; }

bool RecoveryRequests::take(const DriveVehicle& vehicle) {
  if (asked().get() != &vehicle) return false;
  asked().reset();
  return true;
}

}  // namespace platform
