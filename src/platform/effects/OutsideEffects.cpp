/*
 * Keeps one switch for the whole process, off at first; holds do not nest, so the last hold()
 * wins.
 */
#include "platform/effects/OutsideEffects.h"

namespace platform {

namespace {

bool& holding() {
  static bool on = false;
  return on;
}

}  // namespace

void OutsideEffects::hold(bool on) {
  holding() = on;
}

bool OutsideEffects::held() {
  return holding();
}

}  // namespace platform
