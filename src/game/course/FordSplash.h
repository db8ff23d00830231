#pragma once
// Shallow water a vehicle drives through (a level's ford). Each time a body
// comes into the water (its first collider in), the AudioSource on this
// object plays its splash once; while the wheels are in, the ground's
// "ford" surface slows them. Unlike a pond, a ford never fails the level:
// its volume is tagged "ford", not "water".
#include <utility>
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {
class RigidBody;
}

namespace game {

class FordSplash : public engine::Component {
  TREKMOOR_REFLECT(FordSplash)
 public:
  int32_t splashes() const { return splashes_; }

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void onDisable() override;

 private:
  // The bodies in the water and how many of their colliders are; only compared, never followed.
  std::vector<std::pair<const engine::RigidBody*, int>> inside_;
  int32_t splashes_ = 0;
};

}  // namespace game
