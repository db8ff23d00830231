/*
 * Registers the type with an empty field list, as it holds no data.
 */
#include "game/course/CoinsCatchingHandler.h"

TREKMOOR_REGISTER(game::CoinsCatchingHandler, "CoinsCatchingHandler", t) {}
