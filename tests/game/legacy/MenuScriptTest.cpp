/*
 * Opens the garage scene with prepared store values and checks level buttons, truck purchases, the
 * truck browser and the start of a level. The store holds scores, owned trucks and unlocked
 * levels, while the truck being looked at is a static counter that the tests set directly. Some
 * state is read as the scene starts and some in each frame, so the order of store writes, start
 * and frames matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Widgets.h"
#include "game/legacy/MenuScript.h"
#include "platform/store/SettingsStore.h"
#include "support/TruckScreen.h"

namespace {

using game::MenuScript;
using platform::SettingsStore;

class TruckMenu : public testing_support::TruckScreen {
 protected:
  MenuScript& menu() { return component<MenuScript>("MenuManager"); }
  // Level buttons open by index, each one checked for its lock image too.
  std::string openButtons() {
    // One character per button, in index order: "ooo-------" means the first three levels are
    // open.
    std::string open;
    for (size_t k = 0; k < menu().LevelsArray.size(); ++k) {
      bool button = menu().LevelsArray[k]->interactable();
      bool unlocked = !menu().LockImages[k]->activeSelf();
      EXPECT_EQ(button, unlocked) << "button " << k << " and its lock disagree";
      open += button ? 'o' : '-';
    }
    return open;
  }
};

TEST_F(TruckMenu, TheLevelButtonsOpenUpToTheUnlockedCountAndNeverPastTheLastButton) {
  struct Case {
    // The stored count becomes the larger of `unlocked` and `levelNo`: 0 and 3 give 3, 5 and 2
    // give 5. That many buttons open, at least one and at most ten.
    int32_t unlocked, levelNo;
    int32_t storedAfter;
    const char* open;
  };
  const Case cases[] = {
      {0, 0, 0, "o---------"},  // a fresh install: level 1 is open by the scene alone
      {3, 0, 3, "ooo-------"},
      {0, 3, 3, "ooo-------"},  // back from level 3: the count catches up
      {5, 2, 5, "ooooo-----"},  // the count never shrinks
      {10, 10, 10, "oooooooooo"},
      {10, 11, 11, "oooooooooo"},  // after next on the last level: eleven open, ten buttons
      {2000000, 0, 2000000, "oooooooooo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Levels_Unlockd " + std::to_string(c.unlocked) + ", Level_No " + std::to_string(c.levelNo));
    // The store is kept between cases, so both keys are written each time, and before the start
    // that reads them.
    SettingsStore::setInt("Levels_Unlockd", c.unlocked);
    SettingsStore::setInt("Level_No", c.levelNo);
    start("Garage");
    EXPECT_EQ(SettingsStore::getInt("Levels_Unlockd"), c.storedAfter);
    EXPECT_EQ(openButtons(), c.open);
  }
}

TEST_F(TruckMenu, ALevelFlagInTheStoreOpensItsButtonAtTheNextFrame) {
  start("Garage");
  SettingsStore::setInt("Level_5", 1);
  SettingsStore::setInt("Level_10", 1);
  SettingsStore::setInt("Level_3", 2);  // only 1 counts
  EXPECT_EQ(openButtons(), "o---------");
  frames(1);
  // Level numbers count from 1 and buttons from 0, so Level_5 opens index 4 and Level_10 opens
  // index 9.
  EXPECT_EQ(openButtons(), "o---o----o");
}

TEST_F(TruckMenu, BuyingATruckNeedsItsWholePrice) {
  struct Case {
    int32_t truck, score;
    const char* box;  // the not-enough-score box shown, if any
    int32_t scoreAfter;
    const char* owned;  // the key set to 1, if any
  };
  // Each price is tried one point short and exactly met: 10000 for truck 2, 15000 for truck 3.
  // Only the price is taken, so 25000 leaves 15000.
  const Case cases[] = {
      {2, 9999, "Canvas/NotEnoughScore2", 9999, nullptr},
      {2, 10000, nullptr, 0, "truck2"},
      {2, 25000, nullptr, 15000, "truck2"},
      {3, 14999, "Canvas/NotEnoughScore3", 14999, nullptr},
      {3, 15000, nullptr, 0, "truck3"},
      {1, 50000, nullptr, 50000, nullptr},  // the first truck is not for sale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("truck " + std::to_string(c.truck) + " with " + std::to_string(c.score));
    // Without a new store, a truck bought in an earlier case would still be owned here.
    SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    SettingsStore::setInt("score", c.score);
    start("Garage");
    MenuScript::counter = c.truck;
    menu().buy_clicked();
    EXPECT_EQ(SettingsStore::getInt("score"), c.scoreAfter);
    for (const char* box : {"Canvas/NotEnoughScore2", "Canvas/NotEnoughScore3"})
      EXPECT_EQ(active(box), c.box && std::string(c.box) == box) << box;
    // Looks at both keys, so buying one truck must not hand over the other.
    for (const char* key : {"truck2", "truck3"})
      EXPECT_EQ(SettingsStore::getInt(key), c.owned && std::string(c.owned) == key ? 1 : 0) << key;
  }
}

TEST_F(TruckMenu, TheBrowserShowsTheCurrentTruckAndOnlyAnOwnedOneGoesOn) {
  struct Case {
    int32_t counter;
    bool owned;
    const char* shown;  // Truck1..3, or nullptr when the display is left as it was
    bool next, prev, select;
  };
  const Case cases[] = {
      {1, false, "Showroom/Truck1", true, false, true},
      {2, false, "Showroom/Truck2", true, true, false},
      {2, true, "Showroom/Truck2", true, true, true},
      {3, false, "Showroom/Truck3", false, true, false},
      {3, true, "Showroom/Truck3", false, true, true},
      {4, false, nullptr, true, true, false},  // past the last truck: truck 2's state stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("counter " + std::to_string(c.counter) + (c.owned ? ", owned" : ""));
    SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    start("Garage");
    menu().play_btn();
    MenuScript::counter = 2;  // each case starts from truck 2, not owned
    // This frame puts truck 2 on display, which gives the case with counter 4 a known state to
    // leave untouched.
    frames(1);
    // Written only after the frame for truck 2, so ownership has to be picked up by the next frame
    // without a restart.
    if (c.owned) SettingsStore::setInt("truck" + std::to_string(c.counter), 1);
    MenuScript::counter = c.counter;
    frames(1);
    for (const char* truck : {"Showroom/Truck1", "Showroom/Truck2", "Showroom/Truck3"})
      EXPECT_EQ(active(truck), std::string(c.shown ? c.shown : "Showroom/Truck2") == truck) << truck;
    // Two fields differ only in the case of their first letter: nextBtn browses to the following
    // truck, NextBtn goes on with the one shown and needs it to be owned.
    EXPECT_EQ(menu().nextBtn->interactable(), c.next);
    EXPECT_EQ(menu().PrevBtn->interactable(), c.prev);
    EXPECT_EQ(menu().NextBtn->interactable(), c.select);
    std::string n = std::to_string(c.counter);
    // Only trucks 2 and 3 have a price plate: the first is not for sale and there is no fourth.
    if (c.counter > 1 && c.counter < 4) {
      EXPECT_EQ(active("Canvas/TruckSelection/Plate" + n + "/Truck" + n + "PriceBox"), !c.owned);
      EXPECT_EQ(active("Canvas/TruckSelection/Plate" + n + "/buyBtn" + n), !c.owned);
    }
  }
}

TEST_F(TruckMenu, ALevelButtonStoresItsLevelAndLoadsTheGameplayScene) {
  SettingsStore::setInt("Levels_Unlockd", 4);
  start("Garage");
  menu().Level_Btns(4);
  // The loading screen is up before any frame has run; the level itself is looked for two frames
  // later.
  EXPECT_TRUE(active("Canvas/Loading"));
  frames(2);
  EXPECT_EQ(SettingsStore::getInt("Level_No"), 4);
  EXPECT_TRUE(active("Levels/Level4"));
}

}  // namespace
