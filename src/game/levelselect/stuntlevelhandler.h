/*
 * Gives the shared screen eight pages to move through, so its next arrow is switched off at page
 * index 7. Play sends no "LoadingGame" event here, since the base's default answer stands.
 */
#pragma once
// The level selection of mode 3: eight pages.
#include "game/levelselect/LevelSelectionScreen.h"

namespace game {

class stuntlevelhandler : public LevelSelectionScreen {
  TREKMOOR_REFLECT(stuntlevelhandler)
 public:
  engine::GameObject* levelGroup1 = nullptr;
  engine::GameObject* levelGroup2 = nullptr;
  engine::GameObject* levelGroup3 = nullptr;
  engine::GameObject* levelGroup4 = nullptr;
  engine::GameObject* levelGroup5 = nullptr;
  engine::GameObject* levelGroup6 = nullptr;
  engine::GameObject* levelGroup7 = nullptr;
  engine::GameObject* levelGroup8 = nullptr;

 protected:
  // A page's place in this list is its index in the paging code: levelGroup1 is page 0 and
  // levelGroup8 is page 7.
  std::vector<engine::GameObject*> levelGroups() const override {
    return {levelGroup1, levelGroup2, levelGroup3, levelGroup4, levelGroup5, levelGroup6, levelGroup7, levelGroup8};
  }
};

}  // namespace game
