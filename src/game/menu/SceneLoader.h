#pragma once
// The loading screen between the menu and a gameplay scene. Shown by the
// level selection, it loads the chosen scene in the background with the
// switch held, shows a banner and a changing promotion, and shows its
// tap-to-continue button once the load is ready; the switch waits for the tap.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Reflection.h"

namespace game {

class SceneLoader : public engine::Component {
  TREKMOOR_REFLECT(SceneLoader)
 public:
  std::vector<engine::Sprite*> promImages;
  engine::GameObject* randomImage = nullptr;
  int32_t linkNo = 0;
  engine::GameObject* tapToContinueBtn = nullptr;
  std::string sceneName;
  std::shared_ptr<engine::AsyncLoad> asyncOperation;

  void start() override;

  // Starts loading; the loading panel's object must be shown first, since
  // the load routine runs on it.
  void LoadScene(const std::string& name);
  void TabToContinue();
  void changeImage();
  void linkButtonClick();

 private:
  engine::Task loadRoutine();
};

}  // namespace game
