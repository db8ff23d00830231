/*
 * Checks the loading screen over the menu scene: a scene loads in the background and waits for a
 * tap, while a promotion changes its picture and opens the matching store page. Each test calls
 * startLoading() and then steps single frames, because the early stages of the load are told apart
 * by frame.
 */
#include <gtest/gtest.h>

#include "engine/runtime/SceneManager.h"
#include "game/menu/MainMenuHandler.h"
#include "game/menu/SceneLoader.h"
#include "platform/links/Links.h"
#include "support/MenuFixture.h"

using game::SceneLoader;

namespace {

class LoadingScreen : public testing_support::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    open();
    runFor(2);
  }
  SceneLoader& loader() { return component<SceneLoader>("Canvas/Loading"); }
  // Shows the loading screen and starts the load, as a level selection's play does.
  void startLoading(const std::string& sceneName) {
    object("Canvas/Loading").setActive(true);
    loader().LoadScene(sceneName);
  }
  bool tapShown() { return active("Canvas/Loading/TapToContinue"); }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(LoadingScreen, TheTapShowsOnceTheSceneIsReadyAndNothingSwitchesUntilItIsPressed) {
  size_t from = mark();
  startLoading("GamePlay3");
  frames(1);
  EXPECT_EQ(adRequests(from), (Strings{"banner TopLeftBox"}));
  // The load starts a frame later, is polled at 0 and built at that frame's
  // end; the routine sees 0.9 on its next poll.
  ASSERT_TRUE(loader().asyncOperation);
  EXPECT_FLOAT_EQ(loader().asyncOperation->progress(), 0.9f);
  EXPECT_FALSE(tapShown());
  frames(1);
  EXPECT_TRUE(tapShown());
  // Two minutes of waiting show that time alone doesn't switch the scene. The operation stays
  // unfinished until the tap.
  runFor(120);
  EXPECT_EQ(scene().name(), "Menu");
  EXPECT_TRUE(tapShown());
  EXPECT_FALSE(loader().asyncOperation->isDone());

  press("Canvas/Loading/TapToContinue");
  EXPECT_EQ(scene().name(), "GamePlay3");
  // The menu's controller goes with its scene, so its instance pointer must be cleared.
  EXPECT_EQ(game::MainMenuHandler::Instance(), nullptr);
}

TEST_F(LoadingScreen, ThePromotionOpensTheGameItShowsAndAFifthOneOpensNothing) {
  startLoading("GamePlay");
  frames(1);
  size_t from = mark();
  press("Canvas/Loading/Promotion");  // before the first change: game 0
  const auto& games = platform::Links::catalog().promotedGames;
  EXPECT_EQ(urls(from), (Strings{games[0].url}));
  EXPECT_TRUE(seen("sound", "clip", from).empty());

  from = mark();
  runFor(1);
  runFor(1.9);
  // Each change logs its pick, so two lines mean two changes within these 2.9 seconds.
  EXPECT_EQ(logLines(from).size(), 2u);
  EXPECT_EQ(logLines(from).back(), "Number :" + std::to_string(loader().linkNo));
  EXPECT_EQ(component<engine::Image>("Canvas/Loading/Promotion").sprite(), loader().promImages[loader().linkNo]);
  from = mark();
  press("Canvas/Loading/Promotion");
  EXPECT_EQ(urls(from), (Strings{games[loader().linkNo].url}));

  // Adds a picture at index 4 with no game to match.
  loader().promImages.push_back(loader().promImages[0]);
  // The pick can't be set from here, so changes are repeated until 4 comes up, with a cap of 200
  // to keep the loop finite.
  for (int i = 0; i < 200 && loader().linkNo != 4; ++i) loader().changeImage();
  ASSERT_EQ(loader().linkNo, 4);
  EXPECT_EQ(component<engine::Image>("Canvas/Loading/Promotion").sprite(), loader().promImages[4]);
  from = mark();
  press("Canvas/Loading/Promotion");
  EXPECT_TRUE(urls(from).empty());
}
