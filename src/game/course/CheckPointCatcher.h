#pragma once
// Moves the scene's checkpoint list on when its object meets a "checkpoint"
// volume, with no sound or effect: the current checkpoint goes and the next
// one shows. It keeps a count of its own, apart from the vehicle's.
#include "engine/scene/Reflection.h"

namespace game {

class CheckPointCatcher : public engine::Component {
  TREKMOOR_REFLECT(CheckPointCatcher)
 public:
  void onTriggerEnter(engine::Collider& other) override;

 private:
  int32_t counter = 0;
};

}  // namespace game
