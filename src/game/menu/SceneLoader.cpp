/*
 * Loads a scene in the background while rotating promotions. LoadScene stores the name and starts
 * loadRoutine, which waits a frame, begins the load with activation held and polls it frame by
 * frame; TabToContinue releases the hold. On a timer, changeImage picks a picture and leaves its
 * index in linkNo for linkButtonClick.
 */
#include "game/menu/SceneLoader.h"

#include "engine/runtime/Engine.h"
#include "game/common/SceneRefs.h"
#include "game/common/SceneRefs.h"
#include "platform/ads/AdService.h"
#include "platform/links/Links.h"

TREKMOOR_REGISTER(game::SceneLoader, "SceneLoader", t) {
  using S = game::SceneLoader;
  t.FIELD(promImages);
  t.FIELD(randomImage);
  t.readOnly("linkNo", &S::linkNo);
  t.FIELD(tapToContinueBtn);
  t.readOnly("sceneName", &S::sceneName);
  t.handler("TabToContinue", &S::TabToContinue);
  t.handler("changeImage", &S::changeImage);
  t.handler("linkButtonClick", &S::linkButtonClick);
}

namespace game {

void SceneLoader::start() {
  invokeRepeating("changeImage", 1, 1.9);
  platform::AdService::showBannerAd(platform::BannerSlot::TopLeftBox);
}

void SceneLoader::LoadScene(const std::string& name) {
  sceneName = name;
  startCoroutine(loadRoutine());
}

engine::Task SceneLoader::loadRoutine() {
  co_await engine::NextFrame{};
  asyncOperation = engine::Scenes::loadAsync(sceneName);
  asyncOperation->allowSceneActivation(false);
  while (!asyncOperation->isDone()) {
    // Tested inside the loop because, with activation held, readiness is taken from progress
    // reaching 0.9 and not from isDone.
    if (asyncOperation->progress() >= 0.9f) setShown(tapToContinueBtn, true);
    co_await engine::NextFrame{};
  }
}

void SceneLoader::TabToContinue() {
  // Does nothing until loadRoutine has made the operation.
  if (asyncOperation) asyncOperation->allowSceneActivation(true);
}

void SceneLoader::changeImage() {
  int32_t index = engine::Random::range(0, static_cast<int32_t>(promImages.size()));
  engine::Log::write("Number :" + std::to_string(index));
  // The bound test covers an empty list, which has no valid index.
  if (index < static_cast<int32_t>(promImages.size())) setButtonImage(randomImage, promImages[index]);
  linkNo = index;
}

void SceneLoader::linkButtonClick() { platform::Links::openPromotedGame(linkNo); }

}  // namespace game
