#pragma once
// The coin store: a rewarded video watched to its end earns 500 coins, as
// often as the player likes.
#include "engine/scene/Reflection.h"

namespace game {

class StoreHandler : public engine::Component {
  TREKMOOR_REFLECT(StoreHandler)
 public:
  void GetCash();
  void CashFunction();
};

}  // namespace game
