/*
 * Links a reflected scene name and a `Load` handler to Scenes::load, which only queues the switch.
 */
#include "engine/runtime/SceneLink.h"

#include "engine/runtime/SceneManager.h"

TREKMOOR_REGISTER(engine::SceneLink, "SceneLink", t) {
  t.field("scene", &engine::SceneLink::scene_);
  t.handler("Load", &engine::SceneLink::Load);
}

namespace engine {

void SceneLink::Load() { Scenes::load(scene_); }

}  // namespace engine
