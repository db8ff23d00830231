// Built by the layering test and expected to fail: the platform sits under the game.
#include "game/progress/PlayerPrefsHandler.h"
