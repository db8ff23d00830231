#pragma once
// A level selection of three pages of level buttons (modes 0, 1 and 2).
#include "game/levelselect/LevelSelectionScreen.h"

namespace game {

class ThreePageLevelSelection : public LevelSelectionScreen {
  TREKMOOR_REFLECT(ThreePageLevelSelection)
 public:
  engine::GameObject* levelGroup1 = nullptr;
  engine::GameObject* levelGroup2 = nullptr;
  engine::GameObject* levelGroup3 = nullptr;

 protected:
  std::vector<engine::GameObject*> levelGroups() const override { return {levelGroup1, levelGroup2, levelGroup3}; }
};

}  // namespace game
