/*
 * Drives the three level selection panels inside the menu scene the way a player would, and checks
 * their locks, page arrows, selection, play button and rewarded videos. A test seeds the settings
 * store first, because the state of a panel on entry follows from the saved counts, and then goes
 * in through enter(). The helpers take a Panel constant, so the same code reads whichever panel a
 * mode leads to. Effects are checked by taking a mark() before an action and reading what was
 * recorded after it. Tests that loop over cases call fresh() first, so that the settings of one
 * case don't reach the next.
 */
#include <gtest/gtest.h>

#include "game/levelselect/LevelSelectionScreen.h"
#include "game/menu/SceneLoader.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "platform/tween/ShineEffect.h"
#include "platform/tween/UiTween.h"
#include "support/MenuFixture.h"

using game::PlayerPrefsHandler;
using platform::SettingsStore;

namespace {

// What the helpers need to know of one level selection: path is the root of its object names, type
// is the string its component is looked up by, and the two counts bound the loops. At four levels
// a page, 10 levels take 3 pages and 30 take 8, with two levels on the last page in both.
struct Panel {
  std::string path;
  const char* type;
  int levels;
  int pages;
};
// Mode 0 leads to the snow panel, modes 1 and 2 share the classic one, and mode 3 leads to the
// stunt one.
const Panel kSnow{"Canvas/LevelSelectionSnow", "snowlevel", 10, 3};
const Panel kClassic{"Canvas/LevelSelection", "LevelSelectionHandler", 10, 3};
const Panel kStunt{"Canvas/LevelSelectionStunt", "stuntlevelhandler", 30, 8};

class LevelSelection : public testing_support::MenuTest {
 protected:
  // Opens the menu at the mode selection and goes on to the level selection of `mode`.
  void enter(int32_t mode) {
    // Both keys have to be stored before open(). ModeSelection 1 makes the menu come up at the
    // mode selection, which saves the walk through the garage, and SelectedMode decides which
    // panel Next leads to.
    SettingsStore::setInt("SelectedMode", mode);
    SettingsStore::setInt("ModeSelection", 1);
    open();
    press("Canvas/ModeSelection/Next");
    runFor(5);
    platform::AdService::closeFullScreen();  // the interstitial of the way in
  }
  // Back to the mode selection and in again.
  void reenter(const Panel& p) {
    // The scene is not loaded again here, so the page number held by the component survives, while
    // the locks are worked out anew from the store.
    press(p.path + "/Back");
    press("Canvas/ModeSelection/Next");
    runFor(5);
    platform::AdService::closeFullScreen();
  }
  // Casts to the common base so that levelgrpNo and NextBtnPressed() are reached alike on every
  // panel. The path and type must match an existing component, as the result is dereferenced at
  // once.
  game::LevelSelectionScreen& screen(const Panel& p) {
    return *dynamic_cast<game::LevelSelectionScreen*>(object(p.path).getComponent(p.type));
  }
  static constexpr int kPerPage = 4;
  // The index counts from 0 but the object names count from 1: index 6 gives Page2/Level7, since 6
  // / 4 + 1 is 2.
  static std::string level(const Panel& p, int index) {
    return p.path + "/Page" + std::to_string(index / kPerPage + 1) + "/Level" + std::to_string(index + 1);
  }
  // Read on the buttons themselves, whichever page shows.
  bool shown(const std::string& path) { return object(path).activeSelf(); }
  // Not the plain opposite of isLocked(): each of the two needs the button, the video mark and the
  // complete mark to agree, so a level that changed only in part satisfies neither.
  bool isOpen(const Panel& p, int i) {
    std::string b = level(p, i);
    return interactable(b) && !shown(b + "/Video") && shown(b + "/Complete");
  }
  bool isLocked(const Panel& p, int i) {
    std::string b = level(p, i);
    return !interactable(b) && shown(b + "/Video") && !shown(b + "/Complete");
  }
  // Gives the page counted from 0, -1 when none is active and -2 when several are. Comparing the
  // result with a page number therefore also proves that no other page shows.
  int shownPage(const Panel& p) {
    int shown = -1;
    for (int k = 0; k < p.pages; ++k)
      if (active(p.path + "/Page" + std::to_string(k + 1))) shown = shown == -1 ? k : -2;
    return shown;
  }
  bool playing(const std::string& path) { return component<platform::UiTween>(path).isPlaying(); }
  // Turns the pages with the arrows, as a player would, until `page` shows.
  void turnTo(const Panel& p, int page) {
    while (screen(p).levelgrpNo < page) press(p.path + "/Next");
    while (screen(p).levelgrpNo > page) press(p.path + "/Prev");
  }
  // The script has to be set before the press that asks for the video, and the page has to be
  // turned before its button can be pressed. The 16 seconds cover a video that runs to its end.
  void watchVideo(const Panel& p, int index, platform::RewardedScript script) {
    platform::AdService::scriptRewarded(script);
    turnTo(p, index / kPerPage);
    press(level(p, index) + "/Video");
    runFor(16);
  }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(LevelSelection, LevelsBelowTheUnlockedCountAreOpenAndTheRestCarryTheirVideoButton) {
  struct Case {
    Panel panel;
    int32_t mode;
    std::optional<int32_t> count;
    int open;
  };
  // An absent count opens just the first level, and a count above the number of levels is capped:
  // 11 opens all 10 of the snow panel and 31 all 30 of the stunt one.
  const Case cases[] = {{kSnow, 0, std::nullopt, 1}, {kClassic, 1, std::nullopt, 1},
                        {kClassic, 2, 3, 3},         {kSnow, 0, 11, 10},
                        {kStunt, 3, 5, 5},           {kStunt, 3, 31, 30}};
  for (const Case& c : cases) {
    fresh();
    // An empty count leaves the key out of the store, so these cases test the default and not a
    // stored 1.
    if (c.count) SettingsStore::setInt("UnlockedLevelWRTMode" + std::to_string(c.mode), *c.count);
    // Taken before the menu opens, so the comparison below covers the log of the whole way in,
    // with the mode reported exactly once.
    size_t from = mark();
    enter(c.mode);
    std::string what = c.panel.path + " mode " + std::to_string(c.mode);
    EXPECT_TRUE(active(c.panel.path)) << what;
    Strings lines = logLines(from);
    std::erase_if(lines, [](const std::string& l) { return l.rfind("Number :", 0) == 0; });  // the menu music's pick
    EXPECT_EQ(lines, (Strings{"Mode Number :" + std::to_string(c.mode)})) << what;
    for (int i = 0; i < c.panel.levels; ++i) {
      // Choosing the predicate by index makes the boundary exact: with 3 open, index 2 must be
      // open and index 3 locked.
      EXPECT_EQ(i < c.open ? isOpen(c.panel, i) : isLocked(c.panel, i), true) << what << " level " << i;
      auto* shine = object(level(c.panel, i)).getComponent<platform::ShineEffect>();
      if (i < c.open) {
        EXPECT_TRUE(shine->enabled()) << what << " level " << i;
      }
      // The glow follows a press on a level, so none has it on entry, the first level included.
      EXPECT_FALSE(shown(level(c.panel, i) + "/Glow")) << what << " level " << i;
    }
    EXPECT_EQ(shownPage(c.panel), 0) << what;
    EXPECT_TRUE(playing(c.panel.path + "/Next")) << what;
    EXPECT_FALSE(playing(c.panel.path + "/Prev")) << what;
    EXPECT_FALSE(interactable(c.panel.path + "/Prev")) << what;
  }
}

// Only the levels below the highest open one carry the won tick; the highest
// open one, and one opened by a video, show as open but not won.
TEST_F(LevelSelection, TheWonTickMarksTheLevelsBelowTheHighestOpenOne) {
  struct Case {
    Panel panel;
    int32_t mode;
    std::optional<int32_t> count;
    int won;
  };
  // The won count is one less than the unlocked count: 3 gives 2 and 6 gives 5. With 11 stored for
  // 10 levels, even the last level lies below the highest open one, so all 10 are won.
  const Case cases[] = {{kSnow, 0, std::nullopt, 0}, {kClassic, 2, 3, 2}, {kSnow, 0, 11, 10}, {kStunt, 3, 6, 5}};
  for (const Case& c : cases) {
    fresh();
    if (c.count) SettingsStore::setInt("UnlockedLevelWRTMode" + std::to_string(c.mode), *c.count);
    enter(c.mode);
    std::string what = c.panel.path + " mode " + std::to_string(c.mode);
    for (int i = 0; i < c.panel.levels; ++i)
      EXPECT_EQ(shown(level(c.panel, i) + "/Complete/Won"), i < c.won) << what << " level " << i;
  }
  fresh();
  // A count of 2 opens indexes 0 and 1 only, so nothing but the video can open index 6.
  SettingsStore::setInt("UnlockedLevelWRTMode0", 2);
  enter(0);
  watchVideo(kSnow, 6, platform::RewardedScript::Complete);
  EXPECT_TRUE(shown(level(kSnow, 6) + "/Complete"));
  EXPECT_FALSE(shown(level(kSnow, 6) + "/Complete/Won"));
}

TEST_F(LevelSelection, ThePageArrowsWalkThePagesAndDisableThemselvesAtTheEnds) {
  for (const Panel& p : {kSnow, kStunt}) {
    fresh();
    // The page count tells the two panels apart: 8 pages means the stunt panel, reached by mode 3,
    // and otherwise mode 0 leads to the snow one.
    enter(p.pages == 8 ? 3 : 0);
    int last = p.pages - 1;
    for (int page = 1; page <= last; ++page) {
      size_t from = mark();
      press(p.path + "/Next");
      std::string what = p.path + " next to " + std::to_string(page);
      EXPECT_EQ(shownPage(p), page) << what;
      EXPECT_EQ(seen("sound", "clip", from), (Strings{"ui/click"})) << what;
      EXPECT_TRUE(interactable(p.path + "/Prev")) << what;
      EXPECT_EQ(interactable(p.path + "/Next"), page != last) << what;
      // From page 2 on, the animation must have passed from Next to Prev. Page 1 is left out, so
      // which arrow plays there is not fixed by this test.
      if (page >= 2) {
        EXPECT_TRUE(playing(p.path + "/Prev")) << what;
        EXPECT_FALSE(playing(p.path + "/Next")) << what;
      }
    }
    // Only the arrows bound the page: a call past the last page changes no page and makes no sound.
    size_t from = mark();
    // Called directly, because the arrow is disabled on the last page. The number still goes up by
    // one, from 2 to 3 on the snow panel, while the page on show stays.
    screen(p).NextBtnPressed();
    EXPECT_EQ(screen(p).levelgrpNo, p.pages);
    EXPECT_EQ(shownPage(p), last);
    EXPECT_TRUE(seen("sound", "clip", from).empty());
    // Puts the number back in step with the page on show; otherwise the way back would start one
    // too high.
    screen(p).levelgrpNo = last;

    for (int page = last - 1; page >= 0; --page) {
      press(p.path + "/Prev");
      std::string what = p.path + " back to " + std::to_string(page);
      EXPECT_EQ(shownPage(p), page) << what;
      EXPECT_TRUE(interactable(p.path + "/Next")) << what;
      EXPECT_EQ(interactable(p.path + "/Prev"), page != 0) << what;
    }
    EXPECT_TRUE(playing(p.path + "/Next")) << p.path;
    EXPECT_FALSE(playing(p.path + "/Prev")) << p.path;
  }
}

TEST_F(LevelSelection, ComingBackShowsThePageOfTheLastVisitWithTheNextArrowAnimating) {
  enter(0);
  press(kSnow.path + "/Next");
  press(kSnow.path + "/Next");
  reenter(kSnow);
  EXPECT_EQ(shownPage(kSnow), 2);
  EXPECT_EQ(screen(kSnow).levelgrpNo, 2);
  // The page is kept but the animation starts over: when page 2 is reached with the arrows, Prev
  // is the one that plays.
  EXPECT_TRUE(playing(kSnow.path + "/Next"));
}

TEST_F(LevelSelection, SelectingALevelSavesItAndMovesTheGlowToIt) {
  // Seven unlocked levels make indexes 0 to 6 pressable, which covers both picks below.
  SettingsStore::setInt("UnlockedLevelWRTMode2", 7);
  enter(2);
  // This first pick gives the glow a place to leave. Index 5 lies on the second page, hence the
  // Next press between the two.
  press(level(kClassic, 2));
  press(kClassic.path + "/Next");
  size_t from = mark();
  press(level(kClassic, 5));
  EXPECT_EQ(seen("sound", "clip", from), (Strings{"ui/click"}));
  EXPECT_EQ(SettingsStore::getInt("SelectedLevelWRTMode2", -1), 5);
  // The selection is kept under a key for each mode, so choosing in mode 2 must not write the one
  // of mode 0.
  EXPECT_FALSE(SettingsStore::hasKey("SelectedLevelWRTMode0"));
  // Looks at the buttons' own state, so a glow left behind on index 2 would be found although its
  // page is now hidden.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(shown(level(kClassic, i) + "/Glow"), i == 5) << i;
}

TEST_F(LevelSelection, PlayShowsTheLoadingScreenForTheGameplaySceneOfTheMode) {
  struct Case {
    Panel panel;
    int32_t mode;
    const char* scene;
    Strings events;
  };
  // Modes 1 and 2 share a panel but load different scenes, and it is only the classic panel that
  // sends an analytics event on play.
  const Case cases[] = {{kSnow, 0, "GamePlay", {}},
                        {kClassic, 1, "GamePlay2", {"LoadingGame"}},
                        {kClassic, 2, "GamePlay3", {"LoadingGame"}},
                        {kStunt, 3, "newmode", {}}};
  for (const Case& c : cases) {
    fresh();
    enter(c.mode);
    size_t from = mark();
    press(c.panel.path + "/Play");
    EXPECT_TRUE(active("Canvas/Loading")) << c.scene;
    EXPECT_EQ(component<game::SceneLoader>("Canvas/Loading").sceneName, c.scene);
    EXPECT_EQ(events(from), c.events) << c.scene;
    EXPECT_EQ(adRequests(from), (Strings{"interstitial AdMob", "banner TopLeftBox"})) << c.scene;
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTModeNo(), 0) << c.scene;  // none chosen: the saved one
  }
  // No mode of that number: nothing loads.
  fresh();
  // Mode 5 also ends up at the classic panel, so that is where Play has to be pressed.
  enter(5);
  press(kClassic.path + "/Play");
  EXPECT_FALSE(active("Canvas/Loading"));
}

TEST_F(LevelSelection, AVideoOpensItsLevelForThisVisitOnly) {
  struct Case {
    int32_t count;
    int level;
  };
  // Any unlocked count: a video watched to its end always opens its level.
  for (const Case& c : {Case{3, 7}, Case{1, 1}, Case{4, 9}}) {
    fresh();
    SettingsStore::setInt("UnlockedLevelWRTMode0", c.count);
    enter(0);
    watchVideo(kSnow, c.level, platform::RewardedScript::Complete);
    std::string what = "count " + std::to_string(c.count);
    EXPECT_TRUE(isOpen(kSnow, c.level)) << what;
    EXPECT_TRUE(object(level(kSnow, c.level)).getComponent<platform::ShineEffect>()->enabled()) << what;
    EXPECT_EQ(SettingsStore::getInt("Watched_Video", -1), c.level) << what;
    EXPECT_EQ(SettingsStore::getString("watchvideo"), "true") << what;
    // The video leaves the saved count alone, which is why the level is locked again after going
    // out and back in.
    EXPECT_EQ(SettingsStore::getInt("UnlockedLevelWRTMode0"), c.count) << what;
    reenter(kSnow);
    EXPECT_TRUE(isLocked(kSnow, c.level)) << what;
  }
}

TEST_F(LevelSelection, AVideoThatIsNotWatchedToItsEndOpensNothing) {
  enter(0);
  size_t from = mark();
  watchVideo(kSnow, 4, platform::RewardedScript::Early);
  EXPECT_TRUE(isLocked(kSnow, 4));
  EXPECT_EQ(logLines(from), (Strings{"Closed rewarded from: HouseAds -> Completed False"}));
  EXPECT_FALSE(SettingsStore::hasKey("Watched_Video"));

  // A new mark keeps the store check below to the second attempt, where no video can be had and
  // the offline panel comes up instead.
  from = mark();
  watchVideo(kSnow, 4, platform::RewardedScript::Unavailable);
  EXPECT_TRUE(active("Canvas/Offline"));
  EXPECT_TRUE(seen("store", "key", from).empty());
}

TEST_F(LevelSelection, PlayMarksTheLevelAsEnteredByVideoExactlyWhenItIsBeyondTheOpenOnes) {
  struct Case {
    const char* what;
    platform::RewardedScript video;
    int select;  // -1: none
    const char* flag;
  };
  // With 2 levels unlocked, index 6 is beyond the open ones and index 1 is not. With nothing
  // chosen, play falls back to the saved level 0, which is open.
  const Case cases[] = {
      {"video opened level 6, played", platform::RewardedScript::Complete, 6, "true"},
      {"video opened level 6, open level 1 played", platform::RewardedScript::Complete, 1, "false"},
      {"video closed early, open level 1 played", platform::RewardedScript::Early, 1, "false"},
      {"video opened level 6, nothing chosen", platform::RewardedScript::Complete, -1, "false"},
  };
  for (const Case& c : cases) {
    fresh();
    SettingsStore::setInt("UnlockedLevelWRTMode1", 2);
    enter(1);
    watchVideo(kClassic, 6, c.video);
    if (c.select >= 0) {
      // The video left the panel on the second page, so index 1 needs a turn back to the first.
      turnTo(kClassic, c.select / kPerPage);
      press(level(kClassic, c.select));
    }
    press(kClassic.path + "/Play");
    // A completed video has already set the flag to "true", so the two "false" cases after one
    // show that Play writes it anew from the level being entered.
    EXPECT_EQ(SettingsStore::getString("watchvideo"), c.flag) << c.what;
  }
}
