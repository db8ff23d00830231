/*
 * Follows an attempt at a level from start-up to its outcome and checks the vehicle, panels,
 * coins, unlocked levels, ads and analytics. The save is written before build(), because the
 * controller picks the level and vehicle from it as it starts. An outcome then pays, unlocks and
 * shows its panel, and usually slows game time, so it matters whether a wait runs on game time or
 * real time. A scene accepts one outcome, which is why tests that need another start afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/course/CheckpointController.h"
#include "platform/camera/OrbitCamera.h"
#include "support/LevelFixture.h"

using game::LevelController;
using game::PlayerPrefsHandler;
using platform::SettingsStore;

namespace {

class LevelFlow : public testing_support::LevelTest {
 protected:
  // Gives a table row a new scene and a new save, since an outcome, its coins and its flags would
  // carry over into the next row.
  void fresh() {
    TearDown();
    SetUp();
  }
  // Bags caught on the way, as the trigger controller counts them.
  void catchBags(int bags) {
    for (int i = 0; i < bags; ++i) {
      // The trigger controller is part of the built scene, so bags can be added only after
      // build(). Score and count are changed together because the score is the count times the
      // reward.
      auto& t = trigger();
      t.coinsCaught += 1;
      t.coinsScore = t.coinsCaught * game::VehicleTriggerController::kBagReward;
    }
  }
};

}  // namespace

TEST_F(LevelFlow, TheStartPutsTheChosenVehicleOnItsLevelsPoseExceptInTheStuntMode) {
  struct Case {
    int32_t mode;
    bool onStartPose;
    // Counts requests for this one position; a banner asked for elsewhere would not show up in the
    // number.
    int bannersAtTopLeft;
  } cases[] = {{0, true, 1}, {1, true, 1}, {2, true, 1}, {3, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    fresh();
    // Level 2 and vehicle 1 are used because a start-up that ignored the save and took index 0
    // would fail here.
    progress(c.mode, 2, 1);
    build();
    engine::GameObject& v = vehicle(1);
    EXPECT_TRUE(v.activeInHierarchy());
    EXPECT_FALSE(vehicle(0).activeSelf());
    EXPECT_TRUE(level->levels[2]->activeSelf());
    EXPECT_FALSE(level->levels[1]->activeSelf());
    EXPECT_TRUE(shown("Ui/Objective"));
    EXPECT_TRUE(shown("ChaseCamera"));
    // The start poses in the scene lie 10 apart along x, so level 2 has x 20. In mode 3 the
    // vehicle is expected at z -50 instead of on the pose.
    engine::Vec3 expected = c.onStartPose ? engine::Vec3{20, 0, 5} : engine::Vec3{0, 0, -50};
    EXPECT_NEAR(v.transform().position().x, expected.x, 1e-4f);
    EXPECT_NEAR(v.transform().position().z, expected.z, 1e-4f);
    auto requests = adRequests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "banner TopLeft"), c.bannersAtTopLeft);
    EXPECT_TRUE(level->isEnter);
    EXPECT_EQ(level->currentVehicle, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  }
}

TEST_F(LevelFlow, ASecondLevelControllerDestroysItsOwnObject) {
  progress(0, 0);
  build();
  // Made switched off so that the controller is in place before the object wakes and finds the
  // first one.
  engine::GameObject* other = make("Other", false);
  other->addComponent<LevelController>();
  other->setActive(true);
  frames(1);
  EXPECT_EQ(LevelController::Instance(), level);
  EXPECT_EQ(scene().find("Other"), nullptr);
  EXPECT_FALSE(vehicle(1).activeSelf());  // the duplicate set nothing up
}

TEST_F(LevelFlow, SavedIndicesPastTheSceneListsPlayTheLastLevelAndTheFirstVehicle) {
  progress(0, 7, 9);  // a stale save: neither level 7 nor vehicle 9 is in this scene
  build();
  // The two indices fall back differently: level 7 becomes the last of three, index 2, while
  // vehicle 9 becomes vehicle 0.
  EXPECT_TRUE(level->levels[kLevels - 1]->activeSelf());
  EXPECT_TRUE(vehicle(0).activeSelf());
  level->LevelCompleted();  // and the win finds its vehicle to silence
  EXPECT_TRUE(shown("Ui/Win"));
}

TEST_F(LevelFlow, OutcomesPayUnlockAnnounceAndOfferTheRateUsPanelByTheirRules) {
  enum class Outcome { Win, Water, Time };
  struct Case {
    const char* what;
    Outcome outcome;
    // A win opens a level only when level + 1 equals unlocked: level 0 with 1 open gives 2, but
    // with 3 open it stays 3.
    int32_t level, unlocked, coinsBefore, bags, vehicle;
    bool video, rated;
    // expected
    int32_t coins, unlockedAfter;
    // The announcement looks at the coins after the pay: 1200 + 800 reaches the 2000 needed for
    // vehicle 1, and 1199 + 800 misses it by one. The rate-us panel needs level 4, no earlier
    // rating and no video level.
    bool announced, rateUs;
    const char* panel;
  } cases[] = {
      {"a win of the highest open level opens the next", Outcome::Win, 0, 1, 0, 0, 0, false, false, 600, 2, false,
       false, "Ui/Win"},
      {"a win of a lower level opens nothing", Outcome::Win, 0, 3, 0, 0, 0, false, false, 600, 3, false, false,
       "Ui/Win"},
      {"one bag pays the same as none", Outcome::Win, 1, 1, 0, 1, 0, false, false, 600, 1, false, false, "Ui/Win"},
      {"five bags pay 500", Outcome::Win, 1, 1, 0, 5, 0, false, false, 1000, 1, false, false, "Ui/Win"},
      {"enough for the next vehicle announces it", Outcome::Win, 1, 2, 1200, 3, 0, false, false, 2000, 3, true, false,
       "Ui/Win"},
      {"a coin short announces nothing", Outcome::Win, 1, 2, 1199, 3, 0, false, false, 1999, 3, false, false, "Ui/Win"},
      {"the last vehicle has none to announce", Outcome::Win, 1, 2, 9000, 0, 2, false, false, 9600, 3, false, false,
       "Ui/Win"},
      {"level 4 offers the rate-us panel", Outcome::Win, 4, 5, 0, 0, 0, false, false, 600, 6, false, true, "Ui/RateUs"},
      {"not once rated", Outcome::Win, 4, 5, 0, 0, 0, false, true, 600, 6, false, false, "Ui/Win"},
      {"not after level 3", Outcome::Win, 3, 5, 0, 0, 0, false, false, 600, 5, false, false, "Ui/Win"},
      {"a video level pays but neither opens nor offers", Outcome::Win, 4, 5, 1500, 0, 0, true, false, 2100, 5, true,
       false, "Ui/Win"},
      {"water pays nothing", Outcome::Water, 0, 1, 100, 2, 0, false, false, 100, 1, false, false, "Ui/Fail"},
      {"time-up pays nothing", Outcome::Time, 4, 5, 100, 2, 0, false, false, 100, 5, false, false, "Ui/TimeUp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    progress(1, c.level, c.vehicle);
    PlayerPrefsHandler::setUnlockedLevelWRTModeNo(c.unlocked);
    PlayerPrefsHandler::setCoinsPrice(c.coinsBefore);
    if (c.video) SettingsStore::setString("watchvideo", "true");
    if (c.rated) SettingsStore::setInt("rateus", 1);
    build();  // levels past the fixture's three play its last one
    catchBags(c.bags);
    frames(1);
    switch (c.outcome) {
      case Outcome::Win:
        level->LevelCompleted();
        break;
      case Outcome::Water:
        level->LevelFailed();
        break;
      case Outcome::Time:
        level->TimeUpPanel();
        break;
    }
    // The rate-us delay runs on game time, so a win that offers the panel keeps normal speed;
    // slowed time would stretch the delay.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.rateUs ? 1.0f : LevelController::kOutcomeTimeScale);
    // Longer than the 0.8 s before the rate-us panel, so the final panel is the one checked below.
    runFor(1);
    EXPECT_EQ(PlayerPrefsHandler::CoinsPrice(), c.coins);
    EXPECT_EQ(PlayerPrefsHandler::UnlockedLevelWRTModeNo(), c.unlockedAfter);
    int32_t next = c.vehicle + 1;
    EXPECT_EQ(shown("Ui/Announcement"), c.announced);
    // The vehicle's index sits inside the key: a player with vehicle 0 gets announcment1_opened.
    // The spelling has to match the key the controller writes.
    EXPECT_EQ(SettingsStore::getInt("announcment" + std::to_string(next) + "_opened"), c.announced ? 1 : 0);
    if (c.announced) {
      EXPECT_EQ(sprites->img->sprite(), sprites->announce[next]);
    }
    EXPECT_TRUE(shown(c.panel));
    EXPECT_FALSE(shown("Ui/GamePlay"));
    // Water alone makes the body kinematic, which takes it out of the hands of forces and gravity;
    // after a win or time-up it stays under physics.
    EXPECT_EQ(vehicle(c.vehicle).getComponent<engine::RigidBody>()->isKinematic(), c.outcome == Outcome::Water);
    const char* event = c.outcome == Outcome::Win     ? "GameComplete"
                        : c.outcome == Outcome::Water ? "GameFail"
                                                      : "TimeUp";
    // The event carries the saved level index, even where the scene played its last level in place
    // of a higher one.
    EXPECT_EQ(count("analytics", "name", event + std::to_string(c.level)), 1);
  }
}

TEST_F(LevelFlow, TheRateUsPanelReplacesTheWinPanelAfterPointEightSecondsOfGameTime) {
  progress(0, 4);
  PlayerPrefsHandler::setUnlockedLevelWRTModeNo(5);
  build();
  level->LevelCompleted();
  // The checks at 0.75 s and 0.85 s bracket the 0.8 s delay.
  runFor(0.75);
  EXPECT_TRUE(shown("Ui/Win"));
  EXPECT_FALSE(shown("Ui/RateUs"));
  runFor(0.1);
  EXPECT_FALSE(shown("Ui/Win"));
  EXPECT_TRUE(shown("Ui/RateUs"));
}

TEST_F(LevelFlow, TheRewardCountsUpInStepsOf13InRealTimeAndEndsAt500) {
  progress(0, 0);
  build();
  level->LevelCompleted();
  // Read straight after the win, so the first figure is the 0 from which the counting starts.
  std::vector<std::string> figures{winText->text()};
  for (int i = 0; i < 200; ++i) {
    // Frames of 0.01 s are short enough to catch every figure, since a step that fell between two
    // readings would be lost. The 200 frames make 2 s of real time, although the outcome has
    // slowed game time.
    frames(1, 0.01);
    if (winText->text() != figures.back()) figures.push_back(winText->text());
  }
  // The multiples from 13 x 0 to 13 x 38 = 494 are 39 figures. The next step would be 507, so the
  // count ends on 500 as the fortieth.
  ASSERT_EQ(figures.size(), 40u);
  for (int i = 0; i < 39; ++i) EXPECT_EQ(figures[i], std::to_string(13 * i));
  EXPECT_EQ(figures[38], "494");
  EXPECT_EQ(figures.back(), "500");
  EXPECT_FALSE(audio->countingSound->isPlaying());
}

TEST_F(LevelFlow, OneOutcomePerAttemptAndOneInterstitialPerScene) {
  progress(0, 0);
  build();
  level->LevelCompleted();
  level->LevelCompleted();  // the finish entered again
  level->TimeUpPanel();     // the clock behind the win panel
  level->LevelFailed();
  frames(1);
  // One win's pay and one newly opened level: a second payment would give 1200 coins.
  EXPECT_EQ(PlayerPrefsHandler::CoinsPrice(), 600);
  EXPECT_EQ(PlayerPrefsHandler::UnlockedLevelWRTModeNo(), 2);
  EXPECT_FALSE(shown("Ui/TimeUp"));
  EXPECT_FALSE(shown("Ui/Fail"));
  auto requests = adRequests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "interstitial AdMob"), 1);
  EXPECT_EQ(events("analytics", "name").back(), "GameComplete0");
}

TEST_F(LevelFlow, AnOutcomeBeforeTheSoundGroupIsFoundSkipsItAndOneAfterSilencesIt) {
  progress(0, 0);
  build();
  level->LevelFailed();  // within the first 2 s: no group yet
  EXPECT_TRUE(shown("Ui/Fail"));
  EXPECT_TRUE(shown("All Audio Sources"));

  // The first scene has already had its outcome, so the case with the group found needs a new one.
  fresh();
  progress(0, 0);
  build();
  runFor(2.1);
  ASSERT_EQ(controls->allsounds, scene().find("All Audio Sources"));
  controls->RadioBtnClicked();
  EXPECT_TRUE(audio->songsTune[0]->isPlaying());
  frames(1);
  level->TimeUpPanel();
  EXPECT_FALSE(shown("All Audio Sources"));
  EXPECT_FALSE(audio->songsTune[0]->isPlaying());
  // The time-up shows its banner last, after the interstitial.
  auto requests = adRequests();
  // Stops the test before the index below: size() is unsigned, so subtracting 2 from a shorter
  // list would wrap round.
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[requests.size() - 2], "interstitial AdMob");
  EXPECT_EQ(requests.back(), "banner TopLeftBox");
}

TEST_F(LevelFlow, TheAnnouncementButtonsShowTheNextVehicleOnceAndTheOkButtonClosesIt) {
  progress(0, 0, 0);
  // Above the 2000 that vehicle 1 needs, so the coins are not what decides the later refusals.
  PlayerPrefsHandler::setCoinsPrice(2500);
  build();
  level->Announcment_Open();
  EXPECT_TRUE(shown("Ui/Announcement"));
  EXPECT_EQ(sprites->img->sprite(), sprites->announce[1]);
  level->ok();
  EXPECT_FALSE(shown("Ui/Announcement"));
  EXPECT_EQ(adRequests().back(), "banner TopLeftBox");
  level->Announcment_Open();  // shown once only
  EXPECT_FALSE(shown("Ui/Announcement"));
  SettingsStore::setInt("announcment2_opened", 0);
  PlayerPrefsHandler::setVehicleSelected(2);  // the last vehicle: none after it
  level->Announcment_Open();
  EXPECT_FALSE(shown("Ui/Announcement"));
}

TEST_F(LevelFlow, AFlaggedCargoLevelPlaysItsElevenSecondCutSceneThenStartsBehindAFade) {
  struct Case {
    int32_t mode;
    bool flagged;
    // Needs both mode 2 and the level's flag; the other two rows each leave out one of them.
    bool cutScene;
  } cases[] = {{2, true, true}, {2, false, false}, {0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.flagged ? ", flagged" : ""));
    fresh();
    progress(c.mode, 1, 1);
    // The cut-scene parts and the flag are there before the controller wakes.
    make("Rig", false);
    make("Overlay", false);
    make("Fade", false);
    make("Controls");
    // Kept switched off until the flag is written, because adding the component to an active
    // object would wake it first.
    engine::GameObject* l1 = make("Levels/Level1", false);
    l1->addComponent<game::CheckpointController>()->cutsceneactive = c.flagged;
    build();
    level->cutscene = scene().find("Rig");
    level->cutsceneImg = scene().find("Overlay");
    level->fade = scene().find("Fade");
    level->mobilecontrols = scene().find("Controls");
    level->levels[1] = l1;
    level->gameObject().setActive(false);  // enabled again: the start-up runs with every part set
    // build() has already run one start-up that switched these on. They are put back off so that
    // the checks see the work of the second start-up.
    vehicle(1).setActive(false);
    level->levels[1]->setActive(false);
    object("ChaseCamera").setActive(false);
    object("Ui/Objective").setActive(false);
    // The first start-up may have asked for ads already, so the count is compared with this figure
    // and not with zero.
    size_t before = adRequests().size();
    level->gameObject().setActive(true);
    frames(1);
    EXPECT_EQ(shown("Rig"), c.cutScene);
    EXPECT_EQ(shown("Overlay"), c.cutScene);
    EXPECT_EQ(shown("Controls"), !c.cutScene);
    EXPECT_TRUE(shown("Ui/GamePlay"));  // pause, radio and sound stay at hand
    EXPECT_EQ(vehicle(1).activeSelf(), !c.cutScene);
    EXPECT_EQ(shown("ChaseCamera"), !c.cutScene);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    if (!c.cutScene) continue;
    EXPECT_EQ(adRequests().size(), before);  // no banner while it plays
    // The waits end at about 10.9 s and 11.1 s, on either side of the eleven seconds.
    runFor(10.9);
    EXPECT_FALSE(vehicle(1).activeSelf());
    runFor(0.2);
    EXPECT_TRUE(vehicle(1).activeSelf());
    // Level 1's start pose is at x 10, so the vehicle is placed on it when the cut scene ends.
    EXPECT_NEAR(vehicle(1).transform().position().x, 10, 1e-4f);
    EXPECT_FALSE(shown("Rig"));
    EXPECT_TRUE(shown("Controls"));
    EXPECT_TRUE(shown("Ui/GamePlay"));
    EXPECT_TRUE(shown("Fade"));
    EXPECT_TRUE(shown("Ui/Objective"));
    EXPECT_EQ(adRequests().back(), "banner TopLeftBox");
    auto logs = events("log", "text");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Vehicle On"), 1);
    // These two waits put the end of the fade between about 1.3 and 1.7 s after the eleven seconds
    // are up.
    runFor(1.2);
    EXPECT_TRUE(shown("Fade"));
    runFor(0.4);
    EXPECT_FALSE(shown("Fade"));
  }
}

TEST_F(LevelFlow, TheViewButtonsCircleTheDrivenVehicleAndStop) {
  progress(0, 0, 2);
  build();
  auto* orbit = make("Orbit")->addComponent<platform::OrbitCamera>();
  // Switched off first, so that the button is what turns the camera on.
  orbit->setEnabled(false);
  level->roundcam = orbit;
  level->RotationCamActive();
  EXPECT_TRUE(orbit->enabled());
  // Vehicle 2 is the chosen one, so a camera that took the first vehicle would fail. The target is
  // the vehicle's own transform, so the camera can follow it as it moves.
  EXPECT_EQ(orbit->target, &vehicle(2).transform());
  level->RotationCamDisActive();
  EXPECT_FALSE(orbit->enabled());
}
