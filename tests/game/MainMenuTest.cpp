/*
 * Checks the main menu scene from start-up to quitting: the splash, moves between panels,
 * settings, mode locks, promotions, outside links and social rewards. Most tests seed the settings
 * store, open the menu, press objects by path and then compare two lists, the panels now showing
 * and the effects recorded since a mark(). Ads, sounds, analytics and store writes share one
 * transcript, so their order can be checked as well as their presence. Where a button is covered
 * or takes no such number, the test calls the menu controller directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "engine/audio/AudioSystem.h"
#include "game/menu/MainMenuHandler.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "platform/ads/AdService.h"
#include "platform/drive/DriveSettings.h"
#include "platform/links/Links.h"
#include "support/MenuFixture.h"

using game::MainMenuHandler;
using platform::SettingsStore;

namespace {

// shownPanels() reports in this order, so expected lists must follow it. A panel left out of the
// list would go unnoticed. The showroom lies outside the canvas but comes and goes with the
// garage.
const char* kPanels[] = {"Canvas/MainMenu",      "Canvas/Garage",           "Showroom",
                         "Canvas/ModeSelection", "Canvas/LevelSelection",   "Canvas/LevelSelectionSnow",
                         "Canvas/LevelSelectionStunt", "Canvas/Store",      "Canvas/Settings",
                         "Canvas/Exit",          "Canvas/Offline",          "Canvas/Loading",
                         "Canvas/Splash"};

class MainMenu : public testing_support::MenuTest {
 protected:
  // Looks the controller up on every call, so a scene load between two calls leaves no stale
  // reference. The menu has to be open.
  MainMenuHandler& menu() { return *MainMenuHandler::Instance(); }
  int menuSongsPlaying() {
    int n = 0;
    // Adds each answer as 0 or 1, so a result of 1 means that exactly one of the songs is playing.
    for (auto* song : object("MenuMusic").getComponents<engine::AudioSource>()) n += song->isPlaying();
    return n;
  }
  // Opens the menu and waits out the splash.
  void openPastSplash() {
    open();
    // Just past the 1.8 seconds of the splash, so the main menu is showing when this returns.
    runFor(1.9);
  }
  std::vector<std::string> shownPanels() {
    std::vector<std::string> out;
    for (const char* p : kPanels)
      if (active(p)) out.push_back(p);
    return out;
  }
  // Ad requests, analytics events, clicks and store writes in the order they happened.
  std::vector<std::string> effects(size_t from) {
    std::vector<std::string> out;
    const auto& events = engine().transcript().events();
    for (size_t i = from; i < events.size(); ++i) {
      const auto& e = events[i];
      // An event that is no ad request gives an empty string here and goes on to the other tests.
      // Whatever matches none of them, such as log lines or other sounds, is dropped and never has
      // to be listed by a test.
      if (std::string r = platform::AdService::requestOf(e); !r.empty()) {
        out.push_back(r);
      } else if (e.type == "analytics") {
        out.push_back("event " + e.text("name"));
      } else if (e.type == "sound" && e.text("clip") == "ui/click") {
        out.push_back("click");
      } else if (e.type == "store") {
        // The value is written as JSON, so text keeps its quotes and numbers have none:
        // watchvideo="false" but SelectedMode=3.
        out.push_back("store " + e.text("key") + "=" + e.field("value")->toJson());
      }
    }
    return out;
  }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(MainMenu, OpeningRunsTheStartUpSequenceAndShowsTheSplashFor1_8Seconds) {
  // Set away from full volume first, so that the 1.0 below can only come from opening the menu.
  engine::AudioListener::setVolume(0.25f);
  size_t from = mark();
  open();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
  // The ads start as the scene's first object wakes, before the first request.
  EXPECT_EQ(effects(from), (Strings{"start", "store watchvideo=\"false\"", "banner TopLeft", "event GameStart"}));
  EXPECT_EQ(shownPanels(), (Strings{"Canvas/Splash"}));
  // The two waits straddle the end of the splash: 1.75 seconds is still before 1.8, and 1.85 is
  // past it.
  runFor(1.75);
  EXPECT_EQ(shownPanels(), (Strings{"Canvas/Splash"}));
  runFor(0.1);
  EXPECT_EQ(shownPanels(), (Strings{"Canvas/MainMenu"}));
  EXPECT_EQ(menuSongsPlaying(), 1);  // one of the menu songs
}

TEST_F(MainMenu, AModeSelectionRequestOpensTheMenuAtModeSelectionAndIsConsumed) {
  struct Case {
    std::optional<int32_t> stored;
    bool atModes;
    std::optional<int32_t> after;  // "ModeSelection" once the menu has opened
  };
  // Only a stored 1 counts as a request, and it is written back as 0. A 2 is left as it was, and
  // an absent key is not created.
  const Case cases[] = {{1, true, 0}, {0, false, 0}, {std::nullopt, false, std::nullopt}, {2, false, 2}};
  for (const Case& c : cases) {
    fresh();
    if (c.stored) SettingsStore::setInt("ModeSelection", *c.stored);
    open();
    std::string what = c.stored ? std::to_string(*c.stored) : "absent";
    EXPECT_EQ(active("Canvas/ModeSelection"), c.atModes) << what;
    EXPECT_FALSE(active("Canvas/MainMenu")) << what;
    // peek() tells an absent key from a stored 0, where getInt() would give a number for both.
    auto after = SettingsStore::peek("ModeSelection");
    EXPECT_EQ(after ? std::optional<int32_t>(std::get<int32_t>(*after)) : std::nullopt, c.after) << what;
    runFor(1.9);  // the splash goes and the main menu comes, under the mode selection too
    EXPECT_TRUE(active("Canvas/MainMenu")) << what;
    EXPECT_EQ(active("Canvas/ModeSelection"), c.atModes) << what;
  }
}

TEST_F(MainMenu, TheAppOpenAdIsTriedOnceARunAndRetriedEvery0_6SecondsUntilReady) {
  open();
  // The flag drops as soon as the menu opens, not when an ad shows: the attempt is spent although
  // the retries below are still going on.
  EXPECT_FALSE(MainMenuHandler::appopenads);
  runFor(3);
  Strings asked = adRequests();
  // While the ad isn't ready, the retries leave no request in the transcript.
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "app open"), 0);

  // It becomes ready after the player has moved on: the next retry shows it.
  runFor(1);
  press("Canvas/MainMenu/Store");
  platform::AdService::scriptAppOpen(platform::AppOpenScript::Ready);
  size_t from = mark();
  // One full retry interval, so a retry falls within it wherever the mark lies between two of
  // them.
  runFor(0.6);
  EXPECT_EQ(seen("ad", "request", from), (Strings{"app open"}));
  EXPECT_EQ(platform::AdService::fullScreenShown(), platform::AdFormat::AppOpen);

  // A second visit in the same run: splash, banner and event again, no app-open ad.
  runFor(3.5);
  platform::AdService::closeFullScreen();
  engine::Scenes::load(0);
  frames(1);
  // The new scene's opening effects come in the second frame after the load, so a mark taken after
  // the first still catches them.
  from = mark();
  frames(1);
  // Unlike the first opening there is no "start" here, because the ads are already running.
  EXPECT_EQ(effects(from), (Strings{"store watchvideo=\"false\"", "banner TopLeft", "event GameStart"}));
  EXPECT_TRUE(active("Canvas/Splash"));
  runFor(2);
  EXPECT_EQ(adRequests(from), (Strings{"banner TopLeft"}));
}

TEST_F(MainMenu, EachPanelMoveShowsAndHidesItsPanelsWithItsAdsClickAndEvent) {
  struct Step {
    const char* press;
    Strings shown;
    Strings effects;
  };
  // The steps form one walk: each begins on the panel where the one before it ended, so none can
  // be moved or dropped alone. The order within the effects counts too; the garage's Back clicks
  // before its interstitial, while Play in the main menu asks for its ad first.
  const Step steps[] = {
      {"Canvas/MainMenu/Play", {"Canvas/Garage", "Showroom"},
       {"hide banner", "interstitial EngineNetwork", "click", "event VehicleSelection"}},
      {"Canvas/Garage/Back", {"Canvas/MainMenu"}, {"click", "interstitial AdMob", "hide banner"}},
      {"Canvas/MainMenu/Play", {"Canvas/Garage", "Showroom"},
       {"hide banner", "interstitial EngineNetwork", "click", "event VehicleSelection"}},
      {"Canvas/Garage/Next", {"Canvas/ModeSelection"},
       {"store VehicleSelected=0", "banner TopLeft", "interstitial AdMob", "click", "event ModeSelection"}},
      {"Canvas/ModeSelection/Back", {"Canvas/Garage", "Showroom"}, {"hide banner", "click", "interstitial AdMob"}},
      {"Canvas/Garage/Next", {"Canvas/ModeSelection"},
       {"store VehicleSelected=0", "banner TopLeft", "interstitial AdMob", "click", "event ModeSelection"}},
      {"Canvas/ModeSelection/Next", {"Canvas/LevelSelectionSnow"}, {"click", "interstitial AdMob", "event LevelSelection"}},
      {"Canvas/LevelSelectionSnow/Back", {"Canvas/ModeSelection"}, {"click", "store watchvideo=\"false\""}},
      {"Canvas/ModeSelection/Stunt", {"Canvas/ModeSelection"}, {"store SelectedMode=3", "click"}},
      {"Canvas/ModeSelection/Next", {"Canvas/LevelSelectionStunt"}, {"click", "interstitial AdMob", "event LevelSelection"}},
      {"Canvas/LevelSelectionStunt/Back", {"Canvas/ModeSelection"}, {"click", "store watchvideo=\"false\""}},
      {"Canvas/ModeSelection/Career", {"Canvas/ModeSelection"}, {"store SelectedMode=0", "click"}},
      {"Canvas/ModeSelection/Back", {"Canvas/Garage", "Showroom"}, {"hide banner", "click", "interstitial AdMob"}},
      {"Canvas/Garage/Back", {"Canvas/MainMenu"}, {"click", "interstitial AdMob", "hide banner"}},
      {"Canvas/MainMenu/Store", {"Canvas/Store"}, {}},
      {"Canvas/Store/Back", {"Canvas/MainMenu"}, {}},
      {"Canvas/MainMenu/Settings", {"Canvas/MainMenu", "Canvas/Settings"}, {}},
      {"Canvas/Settings/Panel/Close", {"Canvas/MainMenu"}, {}},
      {"Canvas/MainMenu/Exit", {"Canvas/Exit"}, {"click", "interstitial AppLovin", "banner TopLeftBox"}},
      {"Canvas/Exit/Panel/No", {"Canvas/MainMenu"}, {"banner TopLeft", "click"}},
  };
  openPastSplash();
  for (const Step& s : steps) {
    size_t from = mark();
    press(s.press);
    EXPECT_EQ(shownPanels(), s.shown) << s.press;
    EXPECT_EQ(effects(from), s.effects) << s.press;
  }
  // The walk ended by answering No, so the exit panel has to be opened again before Yes can be
  // pressed.
  press("Canvas/MainMenu/Exit");
  press("Canvas/Exit/Panel/Yes");
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MainMenu, GoingBackFromTheClassicLevelsAlwaysClearsTheVideoFlagAndLooksAtTheLocksAgain) {
  openPastSplash();
  press("Canvas/MainMenu/Play");
  press("Canvas/Garage/Next");
  // Called directly because the classic mode still has its overlay at this point, with no progress
  // stored.
  menu().ModeSelection(1);
  press("Canvas/ModeSelection/Next");
  ASSERT_TRUE(active("Canvas/LevelSelection"));
  // Stands in for a watched video, so that the "false" found later must have been written by the
  // way back.
  SettingsStore::setString("watchvideo", "true");
  // Three unlocked levels in mode 0 are enough to lift the classic lock. The menu is not opened
  // again, so only going back can notice them.
  SettingsStore::setInt("UnlockedLevelWRTMode0", 3);  // progress made meanwhile
  press("Canvas/LevelSelection/Back");
  EXPECT_EQ(shownPanels(), (Strings{"Canvas/ModeSelection"}));
  EXPECT_EQ(SettingsStore::getString("watchvideo"), "false");
  EXPECT_FALSE(active("Canvas/ModeSelection/LockClassic"));
  EXPECT_EQ(SettingsStore::getInt("Watched_Video_Mode1"), 1);
}

TEST_F(MainMenu, TheMusicToggleHidesTheMusicAndTheSoundToggleOnlySwapsItsIcon) {
  openPastSplash();
  press("Canvas/MainMenu/Settings");
  auto sprite = [this](const char* path) { return component<engine::Image>(path).sprite()->name(); };
  press("Canvas/Settings/Panel/Music");
  EXPECT_FALSE(active("MenuMusic"));
  EXPECT_EQ(sprite("Canvas/Settings/Panel/Music"), "menu/music-off");
  EXPECT_EQ(menu().musicNo, 1);
  press("Canvas/Settings/Panel/Music");
  EXPECT_TRUE(active("MenuMusic"));
  EXPECT_EQ(sprite("Canvas/Settings/Panel/Music"), "menu/music-on");
  EXPECT_EQ(menu().musicNo, 0);

  press("Canvas/Settings/Panel/Sound");
  EXPECT_EQ(sprite("Canvas/Settings/Panel/Sound"), "menu/sound-off");
  EXPECT_EQ(menu().soundNo, 1);
  // The songs play on with the sound switched off, since that toggle changes its number and icon
  // but not the music.
  EXPECT_EQ(menuSongsPlaying(), 1);  // one of the menu songs
  press("Canvas/Settings/Panel/Sound");
  EXPECT_EQ(sprite("Canvas/Settings/Panel/Sound"), "menu/sound-on");

  // Off when the player leaves; on again when the menu opens anew.
  press("Canvas/Settings/Panel/Music");
  engine::Scenes::load(0);
  frames(2);
  EXPECT_TRUE(active("MenuMusic"));
  EXPECT_EQ(menu().musicNo, 0);
}

TEST_F(MainMenu, TheControllerChoiceGoesToTheDrivingPackageAndTwoOfThemIntoControl) {
  using platform::MobileInputMode;
  // The buttons are pressed in turn and the last one decides the input mode. An empty control
  // means that the key must be absent from the store.
  struct Case {
    Strings presses;
    MobileInputMode mode;
    std::optional<int32_t> control;
  };
  // Only Buttons and Wheel write the control key, as 3 and 5. Choosing Wheel and then Tilt
  // therefore ends with the gyro mode while the key still holds 5.
  const Case cases[] = {
      {{"Buttons"}, MobileInputMode::TouchButtons, 3}, {{"Tilt"}, MobileInputMode::Gyro, std::nullopt},
      {{"Wheel"}, MobileInputMode::SteeringWheel, 5}, {{"Stick"}, MobileInputMode::Joystick, std::nullopt},
      {{"Wheel", "Tilt"}, MobileInputMode::Gyro, 5},  {{"Buttons", "Stick"}, MobileInputMode::Joystick, 3},
  };
  for (const Case& c : cases) {
    fresh();
    // Set by hand so that every case starts from the same input mode, whatever the one before it
    // chose.
    platform::setMobileInputMode(MobileInputMode::TouchButtons);
    openPastSplash();
    press("Canvas/MainMenu/Settings");
    for (const std::string& p : c.presses) press("Canvas/Settings/Panel/" + p);
    std::string what = c.presses.back();
    EXPECT_EQ(platform::mobileInputMode(), c.mode) << what;
    EXPECT_EQ(SettingsStore::hasKey("control"), c.control.has_value()) << what;
    if (c.control) {
      EXPECT_EQ(SettingsStore::getInt("control"), *c.control) << what;
    }
    frames(1);  // the settings panel marks the chosen type on its button
    for (const char* choice : {"Buttons", "Tilt", "Wheel", "Stick"})
      EXPECT_EQ(active(std::string("Canvas/Settings/Panel/") + choice + "/Chosen"), choice == what)
          << what << " shows " << choice;
  }
  // Any other number changes nothing.
  menu().SetMobileController(7);
  // Both values are left over from the last case, Buttons and then Stick.
  EXPECT_EQ(platform::mobileInputMode(), MobileInputMode::Joystick);
  EXPECT_EQ(SettingsStore::getInt("control"), 3);
}

TEST_F(MainMenu, ModeLocksLiftByProgressInThePairedModeOrByTheirSavedFlag) {
  struct Case {
    std::vector<std::pair<std::string, int32_t>> stored;
    std::array<bool, 3> shown;          // overlays 0 to 2 after opening
    std::vector<std::string> flagsSet;  // "Watched_Video_Mode" keys written as 1
  };
  // Progress in mode 0 lifts overlay 1, in mode 1 overlay 2 and in mode 2 overlay 0, while mode 3
  // lifts none. For mode 0 a count of 2 is too low and 3 is enough. A saved flag works only as
  // exactly 1, so a stored 2 leaves its overlay in place.
  const Case cases[] = {
      {{}, {true, true, true}, {}},
      {{{"UnlockedLevelWRTMode0", 2}}, {true, true, true}, {}},
      {{{"UnlockedLevelWRTMode0", 3}}, {true, false, true}, {"Watched_Video_Mode1"}},
      {{{"UnlockedLevelWRTMode1", 3}}, {true, true, false}, {"Watched_Video_Mode2"}},
      {{{"UnlockedLevelWRTMode2", 11}}, {false, true, true}, {"Watched_Video_Mode0"}},
      {{{"UnlockedLevelWRTMode3", 9}}, {true, true, true}, {}},
      {{{"Watched_Video_Mode0", 1}}, {false, true, true}, {}},
      {{{"Watched_Video_Mode2", 2}}, {true, true, true}, {}},
  };
  // Overlay numbers are not mode numbers throughout: overlay 0 covers the stunt mode, which is
  // mode 3, while 1 and 2 match the classic and cargo modes.
  const char* overlays[] = {"Canvas/ModeSelection/LockStunt", "Canvas/ModeSelection/LockClassic",
                            "Canvas/ModeSelection/LockCargo"};
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    fresh();
    for (const auto& [key, value] : c.stored) SettingsStore::setInt(key, value);
    SettingsStore::setInt("ModeSelection", 1);
    open();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(active(overlays[i]), c.shown[i]) << "case " << k << " overlay " << i;
    for (int i = 0; i < 3; ++i) {
      std::string key = "Watched_Video_Mode" + std::to_string(i);
      bool written = std::find(c.flagsSet.begin(), c.flagsSet.end(), key) != c.flagsSet.end();
      if (written) {
        EXPECT_EQ(SettingsStore::getInt(key), 1) << "case " << k << " " << key;
      }
    }
  }
}

TEST_F(MainMenu, AModeLiftedByProgressStaysLiftedWhenTheCountIsLowered) {
  SettingsStore::setInt("UnlockedLevelWRTMode0", 3);
  open();
  // By now the first opening has saved the flag for this overlay. With the count back at 1, the
  // second opening has only that flag to go by.
  SettingsStore::setInt("UnlockedLevelWRTMode0", 1);
  SettingsStore::setInt("ModeSelection", 1);
  // Loads the scene again without fresh(), because the saved flag has to be carried over.
  engine::Scenes::load(0);
  frames(2);
  EXPECT_FALSE(active("Canvas/ModeSelection/LockClassic"));
}

TEST_F(MainMenu, AnOverlayCoversItsModeButtonUntilItIsLifted) {
  platform::AdService::configure(platform::AdAvailability::None);  // no interstitial over the screen
  SettingsStore::setInt("ModeSelection", 1);
  openPastSplash();
  press("Canvas/MainMenu/Play");  // leave, so only the mode selection is over the main menu
  press("Canvas/Garage/Next");
  // Presses and releases at a point on the screen, a frame each, so whatever lies on top there
  // receives the tap. This is what lets the test see an overlay covering a button.
  auto tap = [this](engine::Vec2 p) {
    engine().input().pointerEvent(true, p);
    frames(1);
    engine().input().pointerEvent(false, p);
    frames(1);
  };
  // The cards sit 420 units apart about the centre; the classic card is the second.
  tap({960 - 210, 480});
  EXPECT_FALSE(SettingsStore::hasKey("SelectedMode"));
  tap({960 - 630, 480});  // career has no overlay
  EXPECT_EQ(SettingsStore::getInt("SelectedMode", -1), 0);
  EXPECT_TRUE(active("Canvas/ModeSelection/Career/Glow"));
  // Lifts the overlay without any video being played. The same tap as before now reaches the
  // button.
  menu().WatchAdUnlockMode(1);
  tap({960 - 210, 480});
  EXPECT_EQ(game::PlayerPrefsHandler::SelectedModeNumber(), 1);
}

TEST_F(MainMenu, AModeButtonSavesItsModeAndHighlightsOnlyItself) {
  openPastSplash();
  const char* glows[] = {"Canvas/ModeSelection/Career/Glow", "Canvas/ModeSelection/Classic/Glow",
                         "Canvas/ModeSelection/Cargo/Glow", "Canvas/ModeSelection/Stunt/Glow"};
  // Neighbouring values always differ, so each call has to move the highlight. The mode selection
  // is not on show here, which is why the glows' own state is read.
  for (int32_t mode : {2, 0, 3, 1}) {
    menu().ModeSelection(mode);
    EXPECT_EQ(game::PlayerPrefsHandler::SelectedModeNumber(), mode);
    for (int32_t m = 0; m < 4; ++m) EXPECT_EQ(object(glows[m]).activeSelf(), m == mode) << mode << " " << m;
  }
  size_t from = mark();
  menu().ModeSelection(5);  // no such mode: saved, clicked, highlights kept
  EXPECT_EQ(effects(from), (Strings{"store SelectedMode=5", "click"}));
  // Mode 1 was the last valid choice of the loop above, so its highlight is the one that stays.
  for (int32_t m = 0; m < 4; ++m) EXPECT_EQ(object(glows[m]).activeSelf(), m == 1) << m;
}

TEST_F(MainMenu, NextOpensTheLevelSelectionOfTheSavedMode) {
  struct Case {
    std::optional<int32_t> saved;
    const char* panel;
  };
  // An absent mode reads as 0 and leads to the snow levels. Number 5, which has no mode, falls
  // through to the classic panel.
  const Case cases[] = {{std::nullopt, "Canvas/LevelSelectionSnow"}, {0, "Canvas/LevelSelectionSnow"},
                        {1, "Canvas/LevelSelection"},                {2, "Canvas/LevelSelection"},
                        {3, "Canvas/LevelSelectionStunt"},          {5, "Canvas/LevelSelection"}};
  for (const Case& c : cases) {
    fresh();
    if (c.saved) SettingsStore::setInt("SelectedMode", *c.saved);
    SettingsStore::setInt("ModeSelection", 1);
    open();
    press("Canvas/ModeSelection/Next");
    EXPECT_FALSE(active("Canvas/ModeSelection")) << c.panel;
    EXPECT_TRUE(active(c.panel)) << c.panel;
  }
}

TEST_F(MainMenu, AModeVideoLiftsItsOverlayOnlyWhenWatchedToTheEnd) {
  using platform::RewardedScript;
  struct Case {
    RewardedScript script;
    bool offline;
    bool lifted;
    Strings log;
  };
  // The log shows how far the video got: none of its lines appear when no video can be had, an
  // early close stops after the closing line, and "Mod Video Step 2" is reached only after a full
  // watch.
  const Case cases[] = {
      {RewardedScript::Unavailable, true, false, {}},
      {RewardedScript::Early, false, false,
       {"Mod Video Step 1", "Closed rewarded from: HouseAds -> Completed False"}},
      {RewardedScript::Complete, false, true,
       {"Mod Video Step 1", "Closed rewarded from: HouseAds -> Completed True", "Mod Video Completed",
        "Mod Video Step 2"}},
  };
  for (const Case& c : cases) {
    fresh();
    platform::AdService::scriptRewarded(c.script);
    SettingsStore::setInt("ModeSelection", 1);
    open();
    size_t from = mark();
    press("Canvas/ModeSelection/LockCargo/Watch");
    runFor(16);
    std::string what = std::to_string(static_cast<int>(c.script));
    EXPECT_EQ(active("Canvas/Offline"), c.offline) << what;
    EXPECT_EQ(active("Canvas/ModeSelection/LockCargo"), !c.lifted) << what;
    EXPECT_EQ(SettingsStore::hasKey("Watched_Video_Mode2"), c.lifted) << what;
    EXPECT_EQ(logLines(from), c.log) << what;
    if (c.lifted) {
      // Holds the number of the overlay whose video was asked for, 2 for cargo.
      EXPECT_EQ(menu().ModeVideoIndex, 2);
    }
  }
  // Brings the offline panel up once more, through another overlay, to check that its button
  // closes it.
  fresh();
  platform::AdService::scriptRewarded(RewardedScript::Unavailable);
  SettingsStore::setInt("ModeSelection", 1);
  open();
  press("Canvas/ModeSelection/LockStunt/Watch");
  press("Canvas/Offline/Panel/Ok");
  EXPECT_FALSE(active("Canvas/Offline"));
}

TEST_F(MainMenu, PromotionsChangeTogetherEvery1_9SecondsAndOpenTheGameTheyShow) {
  open();
  const char* images[] = {"Canvas/MainMenu/Promotion",           "Canvas/ModeSelection/Promotion",
                          "Canvas/LevelSelection/Promotion",     "Canvas/LevelSelectionSnow/Promotion",
                          "Canvas/LevelSelectionSnow/Promotion2", "Canvas/LevelSelectionStunt/Promotion",
                          "Canvas/LevelSelectionStunt/Promotion2"};
  const char* cards[] = {"Canvas/MainMenu/PromoCard", "Canvas/Garage/PromoCard", "Canvas/Store/PromoCard"};
  auto sprite = [this](const char* path) { return component<engine::Image>(path).sprite(); };
  // Before the first change every button shows game 0 and opens it.
  runFor(0.9);
  EXPECT_EQ(menu().linkNo, 0);
  menu().linkButtonClick();
  menu().linkButtonClickCard();
  EXPECT_EQ(urls(), (Strings{"https://store.moorlandworks.example/apps/ridgeline-rescue",
                             "https://store.moorlandworks.example/apps/ridgeline-rescue"}));
  std::set<int32_t> shown;
  for (int change = 0; change < 12; ++change) {
    runFor(change == 0 ? 0.15 : 1.9);
    // Pictures and cards follow separate picks, linkNo and linkNo1. Within each group all places
    // must show the same one.
    for (const char* p : images) EXPECT_EQ(sprite(p), menu().promImages[menu().linkNo]) << p;
    for (const char* p : cards) EXPECT_EQ(sprite(p), menu().promcard[menu().linkNo1]) << p;
    shown.insert(menu().linkNo);
  }
  // The picks vary from run to run, so the test asks only that more than one game appears in
  // twelve changes.
  EXPECT_GT(shown.size(), 1u);

  size_t from = mark();
  runFor(1.9);
  menu().linkButtonClick();
  EXPECT_EQ(effects(from).back(), "click");
  EXPECT_EQ(urls(from), (Strings{platform::Links::catalog().promotedGames[menu().linkNo].url}));
}

TEST_F(MainMenu, AFifthPromotionShowsButOpensNothing) {
  open();
  // Both lists grow by one, so pictures and cards stay equally long. Index 4 then has a picture
  // but no game behind it.
  menu().promImages.push_back(menu().promImages[0]);
  menu().promcard.push_back(menu().promcard[0]);
  for (int i = 0; i < 200 && menu().linkNo != 4; ++i) menu().changeImage();
  ASSERT_EQ(menu().linkNo, 4);
  EXPECT_EQ(component<engine::Image>("Canvas/MainMenu/Promotion").sprite(), menu().promImages[4]);
  size_t from = mark();
  menu().linkButtonClick();
  EXPECT_TRUE(urls(from).empty());
}

TEST_F(MainMenu, TheOutsidePagesOpenAfterAClick) {
  openPastSplash();
  const auto& links = platform::Links::catalog();
  struct Case {
    const char* press;
    std::string url;
  };
  const Case cases[] = {{"Canvas/MainMenu/MoreApps", links.developerPage},
                        {"Canvas/MainMenu/RateUs", links.storePage},
                        {"Canvas/MainMenu/Privacy", links.privacyPolicy}};
  for (const Case& c : cases) {
    size_t from = mark();
    press(c.press);
    EXPECT_EQ(effects(from), (Strings{"click"})) << c.press;
    EXPECT_EQ(urls(from), (Strings{c.url})) << c.press;
  }
}

TEST_F(MainMenu, EachSocialPagePays500CoinsOnTheFirstTapOnly) {
  // Marks the photo page as already rewarded, so its label starts at 0 and its tap pays nothing.
  SettingsStore::setInt("insta", 1);
  openPastSplash();
  const auto& links = platform::Links::catalog();
  EXPECT_EQ(text("Canvas/MainMenu/Social/Network/Reward"), " 500 ");
  EXPECT_EQ(text("Canvas/MainMenu/Social/Photos/Reward"), " 0 ");
  EXPECT_EQ(text("Canvas/MainMenu/Social/Videos/Reward"), " 500 ");
  struct Tap {
    const char* button;
    const char* key;
    std::string url;
    int32_t coinsAfter;
  };
  // Starting from no coins, the first video tap pays 500 and the second nothing, the photo page
  // adds nothing, and the network page brings the total to 1000. The page itself opens on every
  // tap, paid or not.
  const Tap taps[] = {
      {"Videos", "yt", links.videoChannel, 500}, {"Videos", "yt", links.videoChannel, 500},
      {"Photos", "insta", links.photoSharing, 500}, {"Network", "fb", links.socialNetwork, 1000},
  };
  for (const Tap& t : taps) {
    size_t from = mark();
    press(std::string("Canvas/MainMenu/Social/") + t.button);
    EXPECT_EQ(game::PlayerPrefsHandler::CoinsPrice(), t.coinsAfter) << t.button;
    EXPECT_EQ(SettingsStore::getInt(t.key), 1) << t.button;
    EXPECT_EQ(text(std::string("Canvas/MainMenu/Social/") + t.button + "/Reward"), " 0 ") << t.button;
    EXPECT_EQ(urls(from), (Strings{t.url})) << t.button;
    // Unlike the other outside pages, the social ones open without a click sound.
    EXPECT_TRUE(seen("sound", "clip", from).empty()) << t.button;
  }
  size_t from = mark();
  menu().SocailMediaLinks(4);
  // An unchanged mark means that nothing at all was recorded for a number without a page: no link,
  // store write or sound.
  EXPECT_EQ(mark(), from);
}

TEST_F(MainMenu, ASecondMenuControllerRemovesItselfAndTheFirstStaysInCharge) {
  open();
  MainMenuHandler* first = MainMenuHandler::Instance();
  engine::GameObject* extra = scene().createObject("Extra");
  extra->addComponent<MainMenuHandler>();
  // One frame is enough for the newcomer to wake, find the first controller in place and be
  // removed together with its object.
  frames(1);
  EXPECT_EQ(scene().find("Extra"), nullptr);
  EXPECT_EQ(MainMenuHandler::Instance(), first);
}
