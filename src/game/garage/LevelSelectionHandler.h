#pragma once
// The level selection of modes 1 and 2: three pages; play reports "LoadingGame".
#include "game/garage/LevelSelectionScreen.h"

namespace game {

class LevelSelectionHandler : public LevelSelectionScreen {
  TREKMOOR_REFLECT(LevelSelectionHandler)
 public:
  engine::GameObject* levelGroup1 = nullptr;
  engine::GameObject* levelGroup2 = nullptr;
  engine::GameObject* levelGroup3 = nullptr;

 protected:
  std::vector<engine::GameObject*> levelGroups() const override {
    return {levelGroup1, levelGroup2, levelGroup3};
  }
  bool reportsLoading() const override { return true; }
};

}  // namespace game
