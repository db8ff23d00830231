/*
 * Registers a component that has no fields or behaviour of its own.
 */
#include "engine/ui/KeyFocusOff.h"

TREKMOOR_REGISTER(engine::KeyFocusOff, "KeyFocusOff", t) {}
