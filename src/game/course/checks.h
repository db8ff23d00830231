#pragma once
// A trigger volume's component that reacts to nothing it meets; scenes carry
// it as a marker.
#include "engine/scene/Reflection.h"

namespace game {

class checks : public engine::Component {
  TREKMOOR_REFLECT(checks)
};

}  // namespace game
