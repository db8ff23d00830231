#pragma once
// The chooser of the level-intro cut-scene: it switches on the prop set of
// the chosen level and the cut-scene copy of the chosen vehicle. It switches
// nothing off; the scene keeps every other entry off.
#include <vector>

#include "engine/scene/Reflection.h"

namespace game {

class cutsceneprops : public engine::Component {
  TREKMOOR_REFLECT(cutsceneprops)
 public:
  std::vector<engine::GameObject*> cutsceneProp;  // by level of the mode
  std::vector<engine::GameObject*> cutscenecars;  // by vehicle index

  void start() override;
};

}  // namespace game
