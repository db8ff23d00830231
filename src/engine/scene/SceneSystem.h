#pragma once
// A per-scene service stepped with the fixed step (the physics world is one).
// Its kind is registered once; every scene gets its own instance.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // After the components' fixedUpdate, once per fixed step of game time.
  virtual void fixedStep(double dt) = 0;
  // After a scene object has been destroyed for good (its memory goes next).
  virtual void onObjectDestroyed(class GameObject&) {}
};

// A kind of scene system (Registry<SceneSystemKind>): every scene gets one
// of each, made in the order they were registered.
struct SceneSystemKind {
  using Factory = std::function<std::unique_ptr<SceneSystem>(Scene&)>;
  std::string name;
  Factory make;
};

}  // namespace engine
