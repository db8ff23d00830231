/*
 * Keeps a count of overlapping colliders for each body, so a vehicle made of several colliders
 * splashes once per visit.
 */
#include "game/course/FordSplash.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"

TREKMOOR_REGISTER(game::FordSplash, "FordSplash", t) {
  t.readOnly("splashes", &game::FordSplash::splashes_);
}

namespace game {

void FordSplash::onTriggerEnter(engine::Collider& other) {
  const engine::RigidBody* body = other.attachedRigidbody();
  if (!body) return;
  auto in = std::find_if(inside_.begin(), inside_.end(), [body](const auto& b) { return b.first == body; });
  if (in != inside_.end()) {
    // With four colliders arriving, the count runs 1, 2, 3, 4 and just the first plays the sound.
    ++in->second;
    return;
  }
  inside_.emplace_back(body, 1);
  ++splashes_;
  if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
}

void FordSplash::onTriggerExit(engine::Collider& other) {
  const engine::RigidBody* body = other.attachedRigidbody();
  auto in = std::find_if(inside_.begin(), inside_.end(), [body](const auto& b) { return b.first == body; });
  if (in != inside_.end() && --in->second <= 0) inside_.erase(in);
}

void FordSplash::onDisable() {
  // A body still in the water now counts as new at its next enter.
  inside_.clear();
}

}  // namespace game
