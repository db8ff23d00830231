#pragma once
// The physics as the engine's registration sees it: the scene system each
// scene gets. The world itself (PhysicsWorld.h) is built on Bullet and kept
// from every library that does not link Bullet.
#include <memory>

#include "engine/scene/SceneSystem.h"

namespace engine {

// A new physics world for the scene.
std::unique_ptr<SceneSystem> makePhysicsWorld(Scene& scene);

}  // namespace engine
