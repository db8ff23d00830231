#pragma once
// The level selection of mode 0: three pages.
#include "game/garage/LevelSelectionScreen.h"

namespace game {

class snowlevel : public LevelSelectionScreen {
  TREKMOOR_REFLECT(snowlevel)
 public:
  engine::GameObject* levelGroup1 = nullptr;
  engine::GameObject* levelGroup2 = nullptr;
  engine::GameObject* levelGroup3 = nullptr;

 protected:
  std::vector<engine::GameObject*> levelGroups() const override {
    return {levelGroup1, levelGroup2, levelGroup3};
  }
};

}  // namespace game
