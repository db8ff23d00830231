/*
 * Registers the type so scenes can name it; it exposes no fields.
 */
#include "game/course/checks.h"

TREKMOOR_REGISTER(game::checks, "checks", t) {}
