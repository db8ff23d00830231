/*
 * Presses the in-game buttons from code and checks what is left behind in saved settings, scenes,
 * sounds, panels, ad requests and logs. Most tests store progress first and then call build(),
 * because the scene's start-up reads the save; frames or seconds are then run for work that does
 * not finish at once. The radio tests share a static counter, GameController::songNumber, which
 * holds the song the next press will play.
 */
#include <gtest/gtest.h>

#include "engine/runtime/SceneManager.h"
#include "game/level/AudioRandomMM.h"
#include "support/LevelFixture.h"

using game::GameController;
using game::PlayerPrefsHandler;
using platform::SettingsStore;

namespace {

class InGame : public testing_support::LevelTest {
 protected:
  // GoogleTest has already run SetUp once, so a table row tears that down first. Without this, a
  // lock flag saved by one row would change the result of the next.
  void fresh() {
    TearDown();
    SetUp();
  }
  std::vector<bool> songsPlaying() {
    std::vector<bool> out;
    for (auto* s : audio->songsTune) out.push_back(s->isPlaying());
    return out;
  }
};

}  // namespace

TEST_F(InGame, NextLevelChoosesTheLevelAndSceneByModeWithItsGatesAndClamps) {
  struct Case {
    const char* what;
    int32_t mode, level, unlocked;
    bool video;
    // The number in the key is one below the mode it opens: Watched_Video_Mode0 opens mode 1 and
    // Watched_Video_Mode1 opens mode 2. Null leaves the locks on.
    const char* flag;  // a mode lock lifted beforehand
    // expected
    const char* scene;
    // Indices start at 0, so level 2 leads to 3, the fourth level, and that is saved even when the
    // lock diverts to Empty. A video level takes unlocked - 1 instead: 5 gives 4, while 15 would
    // give 14 and is held at 9.
    int32_t savedLevel;
    int32_t modeSelection;
  } cases[] = {
      {"mode 0 goes on", 0, 3, 5, false, nullptr, "GamePlay", 4, 0},
      {"mode 0 replays its last level", 0, 9, 11, false, nullptr, "GamePlay", 9, 0},
      {"mode 1 at its fourth level with the lock on", 1, 2, 3, false, nullptr, "Empty", 3, 1},
      {"mode 1 with the lock lifted", 1, 2, 3, false, "Watched_Video_Mode0", "GamePlay2", 3, 0},
      {"mode 1 is not gated by mode 2's lock", 1, 2, 3, false, "Watched_Video_Mode1", "Empty", 3, 1},
      {"mode 2 at its fourth level with the lock on", 2, 2, 3, false, nullptr, "Empty", 3, 1},
      {"mode 2 with the lock lifted", 2, 2, 3, false, "Watched_Video_Mode1", "GamePlay3", 3, 0},
      {"mode 2 replays its last level", 2, 9, 10, false, nullptr, "GamePlay3", 9, 0},
      {"mode 3 at its fourth level with the lock on", 3, 2, 3, false, nullptr, "Empty", 3, 1},
      {"mode 3 goes on to level 11", 3, 10, 12, false, nullptr, "newmode", 11, 0},
      {"mode 3 replays level 29", 3, 29, 31, false, nullptr, "newmode", 29, 0},
      {"a video level goes to the highest open one", 0, 1, 5, true, nullptr, "GamePlay", 4, 0},
      {"a video level never past index 9", 3, 1, 15, true, nullptr, "newmode", 9, 0},
      {"a video level skips the lock", 1, 1, 4, true, nullptr, "GamePlay2", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    progress(c.mode, c.level);
    PlayerPrefsHandler::setUnlockedLevelWRTModeNo(c.unlocked);
    if (c.video) SettingsStore::setString("watchvideo", "true");
    if (c.flag) SettingsStore::setInt(c.flag, 1);
    build();
    controls->NextBtnClicked();
    // Checked before a frame runs, so the click itself must leave the time scale at 1; the scene
    // name is read a frame later.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    frames(1);
    EXPECT_EQ(engine::Scenes::activeName(), c.scene);
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTModeNo(), c.savedLevel);
    EXPECT_EQ(SettingsStore::getInt("ModeSelection"), c.modeSelection);
    EXPECT_EQ(SettingsStore::getString("watchvideo"), c.video ? "false" : "");
  }
}

TEST_F(InGame, SevenRadioPressesPlaySongsZeroToFiveThenZeroAgain) {
  progress(0, 0);
  build();
  std::vector<bool> none(6, false);
  EXPECT_EQ(songsPlaying(), none);
  for (int press = 0; press < 7; ++press) {
    SCOPED_TRACE("press " + std::to_string(press + 1));
    controls->RadioBtnClicked();
    frames(1);
    std::vector<bool> expected(6, false);
    // Press 6 plays song 5 and wraps the counter to 0, so press 7 plays song 0 again and leaves
    // the counter at 1.
    expected[press % 6] = true;
    EXPECT_EQ(songsPlaying(), expected);
    EXPECT_EQ(GameController::songNumber, (press + 1) % 6);
  }
  GameController::songNumber = 7;  // a counter off the table changes nothing
  controls->RadioBtnClicked();
  EXPECT_EQ(GameController::songNumber, 7);
  EXPECT_TRUE(audio->songsTune[0]->isPlaying());
}

// Two presses leave song 1 playing and the counter at 2, so pause and resume have to work on the
// song one before the counter.
TEST_F(InGame, PauseStopsTheRadioAndTimeAndResumeStartsBothAgain) {
  progress(0, 0);
  build();
  controls->RadioBtnClicked();
  controls->RadioBtnClicked();
  frames(1);
  controls->PauseBtnClicked();
  EXPECT_FALSE(audio->songsTune[1]->isPlaying());
  // Paused time creeps on: at this scale a real second moves game time by 0.1 ms.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0001f);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  EXPECT_TRUE(shown("Ui/Pause"));
  EXPECT_FALSE(shown("Ui/GamePlay"));
  auto requests = adRequests();
  EXPECT_EQ(requests.back(), "interstitial AdMob");
  controls->ResumeBtnClicked();
  EXPECT_TRUE(audio->songsTune[1]->isPlaying());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  EXPECT_TRUE(shown("Ui/GamePlay"));
  EXPECT_FALSE(shown("Ui/Pause"));
  EXPECT_EQ(adRequests().back(), "banner TopLeft");
}

// Six presses leave song 5 playing but the counter back at 0, where no song is one before it.
// isPlaying reports the source's state, not whether it can be heard.
TEST_F(InGame, AfterAFullRadioCycleSongFiveIsLeftAloneByPauseAndOutcomes) {
  progress(0, 0);
  build();
  for (int i = 0; i < 6; ++i) controls->RadioBtnClicked();
  frames(1);
  controls->PauseBtnClicked();
  EXPECT_TRUE(audio->songsTune[5]->isPlaying());
  controls->ResumeBtnClicked();
  level->LevelFailed();
  EXPECT_TRUE(audio->songsTune[5]->isPlaying());
}

TEST_F(InGame, TheSwitchesToggleTheMusicAndTheSoundGroupButTheSoundSwitchWaitsForTheGroup) {
  progress(0, 0);
  build();
  controls->soundbtn();  // before the group is found: its state moves, nothing else
  EXPECT_TRUE(shown("All Audio Sources"));
  // The second early press brings soundNo back to 0, so the presses after the group is found start
  // from the sound being on.
  controls->soundbtn();
  EXPECT_EQ(controls->soundNo, 0);
  runFor(2.1);
  controls->soundbtn();
  EXPECT_FALSE(shown("All Audio Sources"));
  EXPECT_EQ(controls->soundNo, 1);
  controls->soundbtn();
  EXPECT_TRUE(shown("All Audio Sources"));
  EXPECT_EQ(controls->soundNo, 0);
  auto logs = events("log", "text");
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "working1"), 2);
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "working2"), 2);

  controls->musicBtn();
  EXPECT_FALSE(shown("Audio/Music"));
  EXPECT_EQ(controls->musicNo, 1);
  controls->musicBtn();
  EXPECT_TRUE(shown("Audio/Music"));
  EXPECT_EQ(controls->musicNo, 0);
}

TEST_F(InGame, TheRateUsButtonsGoBackToTheWinPanelAndOnlyRateWritesTheFlag) {
  progress(0, 0);
  build();
  object("Ui/RateUs").setActive(true);
  controls->LaterBtnClicked();
  EXPECT_TRUE(shown("Ui/Win"));
  EXPECT_FALSE(shown("Ui/RateUs"));
  EXPECT_EQ(SettingsStore::getInt("rateus"), 0);
  object("Ui/RateUs").setActive(true);
  controls->RateUsBtnCliked();
  EXPECT_FALSE(shown("Ui/RateUs"));
  EXPECT_EQ(SettingsStore::getInt("rateus"), 1);
  EXPECT_EQ(events("url", "url").size(), 1u);
}

TEST_F(InGame, TheMenuMusicPlaysOneOfItsSongsEachTimeItIsSwitchedOn) {
  // Made switched off so that the song list is filled before the first activation picks from it.
  engine::GameObject* o = make("Music", false);
  auto* music = o->addComponent<game::AudioRandomMM>();
  for (int i = 0; i < 3; ++i) music->songsTune.push_back(source("Songs/Song" + std::to_string(i)));
  std::vector<int> picked(3, 0);
  for (int round = 0; round < 300; ++round) {
    o->setActive(true);
    for (int i = 0; i < 3; ++i)
      if (music->songsTune[i]->isPlaying()) ++picked[i];
    // A song left playing would be counted again in the next round and push the total past 300.
    for (auto* s : music->songsTune) s->stop();
    o->setActive(false);
  }
  EXPECT_EQ(picked[0] + picked[1] + picked[2], 300);
  // An even pick gives about 100 each with a standard deviation near 8.2, so 70 lies more than
  // three deviations below and chance rarely fails it.
  for (int n : picked) EXPECT_GT(n, 70);
  EXPECT_EQ(events("log", "text").front().rfind("Number :", 0), 0u);
}

TEST_F(InGame, ASecondSoundOrPanelRegistryDestroysItsOwnObject) {
  progress(0, 0);
  build();
  make("Audio2")->addComponent<game::AudioManager>();
  make("Ui2")->addComponent<game::UiObjectHandler>();
  // The frame lets the duplicates be removed before they are looked up by name.
  frames(1);
  EXPECT_EQ(game::AudioManager::Instance(), audio);
  EXPECT_EQ(scene().find("Audio2"), nullptr);
  EXPECT_EQ(scene().find("Ui2"), nullptr);
  EXPECT_NE(scene().find("Audio"), nullptr);
}
