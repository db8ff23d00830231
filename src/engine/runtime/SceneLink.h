#pragma once
// A button's way to another scene of the pack: Load() switches to `scene` at
// the end of the frame (a name the pack does not list only warns).
#include <string>

#include "engine/scene/Reflection.h"

namespace engine {

class SceneLink : public Component {
  TREKMOOR_REFLECT(SceneLink)
 public:
  void Load();

 private:
  std::string scene_;
};

}  // namespace engine
