/*
 * Multiplies the speed by the frame time, so the turn does not depend on the frame rate.
 */
#include "game/course/CoinRotator.h"

#include "engine/core/Clock.h"

TREKMOOR_REGISTER(game::CoinRotator, "CoinRotator", t) {}

namespace game {

void CoinRotator::update() {
  transform().rotateLocal(engine::Vec3::up(), kDegreesPerSecond * engine::Time::deltaTime());
}

}  // namespace game
