#pragma once
// A check of each scene that --check-content builds (Registry<SceneCheck>),
// added by the code that knows what the scene's objects must hold. It gets
// the built scene, not yet run, and the scene's file; each fault names the
// file and the object.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

struct SceneCheck {
  std::string name;
  std::function<std::vector<std::string>(const Scene&, const std::string& file)> check;
};

}  // namespace engine
