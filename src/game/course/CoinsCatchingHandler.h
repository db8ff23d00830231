#pragma once
// A coin bag's own component, with no behaviour: catching a bag is the
// vehicle's business. Scenes carry it on their bags.
#include "engine/scene/Reflection.h"

namespace game {

class CoinsCatchingHandler : public engine::Component {
  TREKMOOR_REFLECT(CoinsCatchingHandler)
};

}  // namespace game
