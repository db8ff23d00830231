/*
 * Plays through the garage screen of the menu scene: browsing, stat bars, buying with coins,
 * unlocking by rewarded video and reading ownership from the store. Tests enter the garage through
 * the main menu and mostly act by pressing buttons, calling the script directly where a button
 * would be blocked or does not matter. They then check the visible objects and texts, the settings
 * store and the recorded events. A mark taken before an action limits the event checks to what
 * came after it.
 */
#include <gtest/gtest.h>

#include "game/garage/VehicleSelectionScript.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "platform/tween/UiTween.h"
#include "support/MenuFixture.h"

using game::PlayerPrefsHandler;
using game::VehicleSelectionScript;
using platform::SettingsStore;

namespace {

// Root path of the garage screen, put in front of the paths of its buttons, texts and panels.
const std::string G = "Canvas/Garage";

class Garage : public testing_support::MenuTest {
 protected:
  // Opens the menu and goes into the garage, past its interstitial.
  void enter() {
    open();
    runFor(1.9);
    press("Canvas/MainMenu/Play");
    runFor(5);
    platform::AdService::closeFullScreen();
  }
  // Looked up on each call and not kept, because a test may enter the garage twice and must then
  // reach the current instance.
  VehicleSelectionScript& garage() { return *VehicleSelectionScript::Instance(); }
  bool playing(const std::string& path) { return component<platform::UiTween>(path).isPlaying(); }
  float fill(const char* bar) { return component<engine::Image>(G + "/Stats/" + bar + "/Fill").fillAmount(); }
  // The outcome is scripted before the request is made, and the 16 seconds afterwards let the
  // video run its course before the caller checks the result.
  void watchVideo(platform::RewardedScript script) {
    platform::AdService::scriptRewarded(script);
    garage().WatchVideoforVehicle();
    runFor(16);
  }
  std::vector<std::string> sounds(size_t from) { return seen("sound", "clip", from); }
  // The three buttons and the price text that tell a locked vehicle from an owned one: locked
  // shows buy and watch, owned shows next.
  struct Shown {
    bool buy, watch, next;
    std::string price;
  };
  void expectShown(const Shown& s, const std::string& what) {
    EXPECT_EQ(active(G + "/Buy"), s.buy) << what;
    EXPECT_EQ(active(G + "/WatchVideo"), s.watch) << what;
    EXPECT_EQ(active(G + "/Next"), s.next) << what;
    // Compared to the letter, spaces included: " 1000" for a locked vehicle and " 0 " for an owned
    // one.
    EXPECT_EQ(text(G + "/Price/Amount"), s.price) << what;
  }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(Garage, AFreshInstallShowsTheFirstVehicleOwnedAndReadyToGo) {
  enter();
  EXPECT_EQ(text(G + "/Name"), "MOOR JEEP");
  EXPECT_EQ(text(G + "/Coins/Amount"), "0");
  EXPECT_EQ(text(G + "/WatchVideo/Counter"), "0/0");
  expectShown({false, false, true, " 0 "}, "vehicle 0");
  EXPECT_FALSE(interactable(G + "/PrevVehicle"));
  EXPECT_TRUE(interactable(G + "/NextVehicle"));
  // Of the two arrows, the one that can be used is animated and the blocked one is still.
  EXPECT_TRUE(playing(G + "/NextVehicle"));
  EXPECT_FALSE(playing(G + "/PrevVehicle"));
  EXPECT_TRUE(active("Showroom/Turntable/Vehicles/Vehicle0"));
  EXPECT_FALSE(active("Showroom/Turntable/Vehicles/Vehicle1"));
}

TEST_F(Garage, BrowsingShowsEachVehicleWithItsNamePriceAndVideosAndStopsAtTheEnds) {
  struct Step {
    const char* arrow;
    int32_t index;
    const char* name;
    const char* price;
    const char* counter;
  };
  const Step steps[] = {
      {"NextVehicle", 1, "PEAT PICKUP", " 1000", "0/2"},  {"NextVehicle", 2, "BOG BUGGY", " 2500", "0/3"},
      {"NextVehicle", 3, "TOR ROVER", " 5000", "0/4"},    {"NextVehicle", 4, "HEATHER HAULER", " 9000", "0/5"},
      {"PrevVehicle", 3, "TOR ROVER", " 5000", "0/4"},    {"PrevVehicle", 2, "BOG BUGGY", " 2500", "0/3"},
      {"PrevVehicle", 1, "PEAT PICKUP", " 1000", "0/2"},  {"PrevVehicle", 0, "MOOR JEEP", " 0 ", "0/0"},
  };
  enter();
  // Saved before browsing starts, so vehicle 3 must read "1/4" both on the way up and on the way
  // back, while the others show no progress.
  SettingsStore::setInt("vehicle3video", 1);
  for (const Step& s : steps) {
    press(G + "/" + s.arrow);
    std::string what = std::string(s.arrow) + " to " + std::to_string(s.index);
    EXPECT_EQ(garage().currentVehicle, s.index) << what;
    EXPECT_EQ(garage().vehicleNumber, s.index) << what;
    EXPECT_EQ(text(G + "/Name"), s.name) << what;
    std::string counter = s.index == 3 ? "1/4" : s.counter;
    EXPECT_EQ(text(G + "/WatchVideo/Counter"), counter) << what;
    // Nothing is bought in this test, so only vehicle 0 counts as owned.
    bool owned = s.index == 0;
    expectShown({!owned, !owned, owned, s.price}, what);
    for (int32_t i = 0; i < 5; ++i)
      EXPECT_EQ(active("Showroom/Turntable/Vehicles/Vehicle" + std::to_string(i)), i == s.index) << what;
    EXPECT_EQ(interactable(G + "/PrevVehicle"), s.index != 0) << what;
    EXPECT_EQ(interactable(G + "/NextVehicle"), s.index != 4) << what;
    // At the last vehicle the animation moves over to the arrow that leads back.
    if (s.index == 4) {
      EXPECT_TRUE(playing(G + "/PrevVehicle"));
      EXPECT_FALSE(playing(G + "/NextVehicle"));
    }
  }

  // Past the ends: next at the last only refreshes the counter and clicks; previous at 0 does nothing.
  for (int i = 0; i < 4; ++i) press(G + "/NextVehicle");
  // Changed behind the screen's back while vehicle 4 is on show: the counter can read "2/5" only
  // if the call below reads the store again.
  SettingsStore::setInt("vehicle4video", 2);
  size_t from = mark();
  // Called directly, because the arrow itself is not interactable at the end of the list.
  garage().NextVehicle();
  EXPECT_EQ(garage().currentVehicle, 4);
  EXPECT_EQ(text(G + "/WatchVideo/Counter"), "2/5");
  EXPECT_EQ(sounds(from), (Strings{"ui/click"}));
  for (int i = 0; i < 4; ++i) press(G + "/PrevVehicle");
  from = mark();
  garage().PreviousVehicle();
  frames(1);
  EXPECT_EQ(garage().currentVehicle, 0);
  EXPECT_TRUE(sounds(from).empty());
}

TEST_F(Garage, WithASingleVehicleOnlyThePreviousArrowEndsUpInteractable) {
  enter();
  // The one remaining vehicle is both first and last, and the arrows end up as they do for the
  // last one. Pressing the previous arrow still leaves index 0 in place.
  garage().vehiclesArray.resize(1);
  frames(1);
  EXPECT_TRUE(interactable(G + "/PrevVehicle"));
  EXPECT_FALSE(interactable(G + "/NextVehicle"));
  press(G + "/PrevVehicle");
  EXPECT_EQ(garage().currentVehicle, 0);
}

TEST_F(Garage, StatBarsMoveByFixedStepsAndComeBackUnlessALimitHeldThem) {
  enter();
  const char* bars[] = {"Speed", "Power", "Acceleration", "Stability"};
  // The same step applies for each vehicle moved, whichever it is: added going forward and taken
  // off going back.
  const float steps[] = {0.10f, 0.12f, 0.16f, 0.17f};
  float start[4];
  for (int b = 0; b < 4; ++b) start[b] = fill(bars[b]);
  press(G + "/NextVehicle");
  for (int b = 0; b < 4; ++b) EXPECT_NEAR(fill(bars[b]), start[b] + steps[b], 1e-5) << bars[b];
  press(G + "/NextVehicle");
  press(G + "/NextVehicle");
  for (int i = 0; i < 3; ++i) press(G + "/PrevVehicle");
  // Three steps out and three back cancel, as long as no bar met a limit on the way. The small
  // tolerance is for float sums.
  for (int b = 0; b < 4; ++b) EXPECT_NEAR(fill(bars[b]), start[b], 1e-5) << bars[b];

  // A bar held at full on the way out comes back short of where it began.
  component<engine::Image>(G + "/Stats/Speed/Fill").setFillAmount(0.85f);
  for (int i = 0; i < 3; ++i) press(G + "/NextVehicle");
  // 0.85 rises to 0.95 and is then held at 1, so the three steps add only 0.15. Going back takes
  // off the full 0.3, which leaves 0.7.
  EXPECT_FLOAT_EQ(fill("Speed"), 1.0f);
  for (int i = 0; i < 3; ++i) press(G + "/PrevVehicle");
  EXPECT_NEAR(fill("Speed"), 0.7f, 1e-5);
}

// An owned vehicle's price line says so instead of showing a price of 0.
TEST_F(Garage, ThePriceLineOfAnOwnedVehicleReadsAsOwned) {
  enter();
  // Returns whether the price is showing, after checking that icon and amount go together and that
  // the owned label is their opposite. The frame run first lets the line catch up with the last
  // action.
  auto priceShown = [&] {
    frames(1);
    EXPECT_EQ(active(G + "/Price/Icon"), active(G + "/Price/Amount"));
    EXPECT_NE(active(G + "/Price/Icon"), active(G + "/Price/Owned"));
    return active(G + "/Price/Amount");
  };
  EXPECT_FALSE(priceShown()) << "vehicle 0";
  press(G + "/NextVehicle");
  EXPECT_TRUE(priceShown()) << "vehicle 1, locked";
  PlayerPrefsHandler::setCoinsPrice(1000);
  press(G + "/Buy");
  EXPECT_FALSE(priceShown()) << "vehicle 1, bought";
}

TEST_F(Garage, BuyingNeedsAtLeastThePriceAndAnEqualBalanceIsEnough) {
  enter();
  press(G + "/NextVehicle");
  // One coin short of the price of 1000.
  PlayerPrefsHandler::setCoinsPrice(999);
  size_t from = mark();
  press(G + "/Buy");
  EXPECT_TRUE(active(G + "/NotEnoughCoins"));
  // The banner is requested at another position while the box is open, and closing the box asks
  // for the usual one again.
  EXPECT_EQ(adRequests(from), (Strings{"banner TopLeftBox"}));
  EXPECT_EQ(sounds(from), (Strings{"ui/click"}));
  EXPECT_EQ(PlayerPrefsHandler::CoinsPrice(), 999);
  // A refused purchase must leave no key at all, not merely a zero.
  EXPECT_FALSE(SettingsStore::hasKey("UnlockSingleVehicle1"));
  from = mark();
  press(G + "/NotEnoughCoins/Box/NotNow");
  EXPECT_FALSE(active(G + "/NotEnoughCoins"));
  EXPECT_EQ(adRequests(from), (Strings{"banner TopLeft"}));
  EXPECT_EQ(sounds(from), (Strings{"ui/click"}));

  // Exactly the price: the purchase goes through and the balance ends at 0.
  PlayerPrefsHandler::setCoinsPrice(1000);
  from = mark();
  press(G + "/Buy");
  EXPECT_EQ(PlayerPrefsHandler::CoinsPrice(), 0);
  EXPECT_EQ(text(G + "/Coins/Amount"), "0");
  EXPECT_EQ(SettingsStore::getInt("UnlockSingleVehicle1"), 1);
  EXPECT_TRUE(garage().owned(1));
  expectShown({false, false, true, " 0 "}, "bought");
  EXPECT_TRUE(active(G + "/Confetti"));
  // The unlock sound comes before the click, so the purchase is carried out ahead of the button's
  // own sound.
  EXPECT_EQ(sounds(from), (Strings{"menu/unlock", "ui/click"}));
  // The two waits bracket the moment the confetti goes: still there after 9.9 seconds, gone by
  // 10.1.
  runFor(9.9);
  EXPECT_TRUE(active(G + "/Confetti"));
  runFor(0.2);
  EXPECT_FALSE(active(G + "/Confetti"));

  press(G + "/Next");  // the proceed button takes the vehicle on show
  EXPECT_EQ(PlayerPrefsHandler::VehicleSelected(), 1);
}

TEST_F(Garage, RewardedVideosCountUpToTheTargetAndTheLastOneUnlocks) {
  enter();
  press(G + "/NextVehicle");  // needs 2
  // A video that is broken off early earns nothing, so the counter stays at 0.
  watchVideo(platform::RewardedScript::Early);
  EXPECT_EQ(text(G + "/WatchVideo/Counter"), "0/2");
  watchVideo(platform::RewardedScript::Complete);
  EXPECT_EQ(text(G + "/WatchVideo/Counter"), "1/2");
  EXPECT_FALSE(garage().owned(1));
  // One of two videos changes the counter only; the vehicle can still be bought at its full price.
  expectShown({true, true, false, " 1000"}, "one video");
  size_t from = mark();
  watchVideo(platform::RewardedScript::Complete);
  EXPECT_EQ(text(G + "/WatchVideo/Counter"), "2/2");
  EXPECT_EQ(SettingsStore::getInt("UnlockSingleVehicle1"), 1);
  expectShown({false, false, true, " 0 "}, "two videos");
  // Unlike a purchase, an unlock by video brings neither confetti nor a sound.
  EXPECT_FALSE(active(G + "/Confetti"));
  EXPECT_TRUE(sounds(from).empty());
  // Moving away and back makes the screen work out the buttons afresh, so the unlock must hold
  // beyond the moment it happened.
  press(G + "/NextVehicle");
  press(G + "/PrevVehicle");
  expectShown({false, false, true, " 0 "}, "back again");

  // The next visit: owned from the store, the counter at the target on both sides.
  enter();
  press(G + "/NextVehicle");
  EXPECT_TRUE(garage().owned(1));
  EXPECT_EQ(text(G + "/WatchVideo/Counter"), "2/2");
  expectShown({false, false, true, " 0 "}, "next visit");
}

TEST_F(Garage, AVehicleThatNeedsNoVideoIsUnlockedByTheFirstOne) {
  enter();
  // The target is lowered after entering, on the script's own list. A completed video must then
  // unlock the vehicle although there is nothing to count, and the stored count still reads 0.
  garage().totalVideoveh[2] = 0;
  press(G + "/NextVehicle");
  press(G + "/NextVehicle");
  watchVideo(platform::RewardedScript::Complete);
  EXPECT_EQ(SettingsStore::getInt("vehicle2video"), 0);
  EXPECT_TRUE(garage().owned(2));
  expectShown({false, false, true, " 0 "}, "no video needed");
}

TEST_F(Garage, WithoutAReadyVideoTheOfflineNoticeShowsAndNothingIsSaved) {
  enter();
  press(G + "/NextVehicle");
  size_t from = mark();
  watchVideo(platform::RewardedScript::Unavailable);
  EXPECT_TRUE(active("Canvas/Offline"));
  // No store event of any key since the mark, so neither a count nor an unlock was written.
  EXPECT_TRUE(seen("store", "key", from).empty());
}

TEST_F(Garage, OwnershipIsReadFromTheStoreOnEveryEntryForEveryVehicleOfTheList) {
  SettingsStore::setInt("UnlockSingleVehicle3", 7);  // any nonzero value owns
  enter();
  for (int i = 0; i < 3; ++i) press(G + "/NextVehicle");
  expectShown({false, false, true, " 0 "}, "vehicle 3");

  // A list longer than the thirteen flags it starts with.
  std::vector<engine::GameObject*> extra;
  // Adds 11 vehicles to the scene's 5, giving indices 0 to 15. Objects, prices, video targets and
  // names are separate lists read by the same index, so they have to grow together.
  for (int i = 0; i < 11; ++i) {
    garage().vehiclesArray.push_back(scene().createObject("Extra" + std::to_string(i)));
    garage().vehiclesPrice.push_back(100);
    garage().totalVideoveh.push_back(1);
    garage().jeepName.push_back("EXTRA");
  }
  SettingsStore::setInt("UnlockSingleVehicle15", 1);
  // Switching the screen off and on counts as a new entry, which is when ownership is read again.
  object(G).setActive(false);
  object(G).setActive(true);
  EXPECT_TRUE(garage().owned(15));
  // Its neighbour has no key in the store, so the flags are read one by one and not set for the
  // whole tail of the list.
  EXPECT_FALSE(garage().owned(14));
  // Index 15 needs at least 16 flags, so the list must have grown beyond its first thirteen.
  EXPECT_GE(garage().unlockVehicleFlag.size(), 16u);
  // From vehicle 3, where the browsing above stopped, 12 steps lead to 15.
  for (int i = 0; i < 12; ++i) press(G + "/NextVehicle");
  EXPECT_EQ(garage().currentVehicle, 15);
  expectShown({false, false, true, " 0 "}, "vehicle 15");
}

TEST_F(Garage, TheVehicleDataPanelShowsAndHides) {
  enter();
  // The panel is the one that holds the stat bars, and hiding it must be undone by the opposite
  // call.
  garage().vehicleDatOff();
  EXPECT_FALSE(active(G + "/Stats"));
  garage().vehicleDatOn();
  EXPECT_TRUE(active(G + "/Stats"));
}
