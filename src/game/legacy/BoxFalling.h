#pragma once
// A cargo box on the truck of the truck screens. When it touches the ground
// (a solid contact with an object tagged "earth") a warning shows for 2 s,
// and 1 s after that the game stops (time scale 0) and the level is failed.
// A started fall is never called off, even if the box lands back on the truck.
#include "engine/scene/Reflection.h"

namespace game {

class GamePlayScript;

class BoxFalling : public engine::Component {
  TREKMOOR_REFLECT(BoxFalling)
 public:
  GamePlayScript* gps = nullptr;
  engine::GameObject* Warnig_text = nullptr;

  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Task fall();
};

}  // namespace game
