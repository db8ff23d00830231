/*
 * Runs the truck menu: button handlers switch panels, step `counter` through the trucks, spend the
 * score and start a level, while update() polls the stored keys every frame and brings the truck
 * view, its buttons and the level locks in line with them. A purchase or a step of `counter`
 * therefore shows at the next update(), not in its handler. What must outlast the scene sits in
 * the settings keys and in the static `counter`.
 */
#include "game/legacy/MenuScript.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Transcript.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/progress/StoreKeys.h"
#include "platform/store/SettingsStore.h"

TREKMOOR_REGISTER(game::MenuScript, "MenuScript", t) {
  using M = game::MenuScript;
  t.FIELD(menu_panal);
  t.FIELD(truck_Selection);
  t.FIELD(truck_Selection3D);
  t.FIELD(level_panal);
  t.FIELD(loading_panal);
  t.FIELD(exitPanal);
  t.FIELD(insufficent_box);
  t.FIELD(insufficent_box2);
  t.FIELD(Truck1);
  t.FIELD(Truck2);
  t.FIELD(Truck3);
  t.FIELD(jeep1);
  t.FIELD(jeep2);
  t.FIELD(jeep3);
  t.FIELD(nextBtn);
  t.FIELD(PrevBtn);
  t.FIELD(NextBtn);
  t.FIELD(score);
  t.FIELD(LevelsArray);
  t.FIELD(LockImages);
  t.staticField("counter", &M::counter);
  t.handler("play_btn", &M::play_btn);
  t.handler("back_from_truckSelection", &M::back_from_truckSelection);
  t.handler("next_btn", &M::next_btn);
  t.handler("back", &M::back);
  t.handler("next_truck", &M::next_truck);
  t.handler("prev_truck", &M::prev_truck);
  t.handler("buy_clicked", &M::buy_clicked);
  t.handler("exit", &M::exit);
  t.handler("Level_Btns", &M::Level_Btns);
  t.handler("exit_btn", &M::exit_btn);
  t.handler("yes", &M::yes);
  t.handler("no", &M::no);
  t.handler("watchVideoRewarded", &M::watchVideoRewarded);
  t.handler("LevelUnlock_watchVideo", &M::LevelUnlock_watchVideo);
  t.handler("more_apps", &M::more_apps);
  t.handler("RateUs", &M::RateUs);
  t.handler("Privacypolicy", &M::Privacypolicy);
}

namespace game {

using platform::SettingsStore;

namespace {

// The unlock loop visits entries 0 to 10, one more than the ten level buttons;
// openLevel passes over the entries the scene has no button for.
constexpr int32_t kUnlockLoopEnd = 10;

// Looked up among the shown objects only, so nothing is found while the truck
// panel is hidden; there is nothing to hide then.
void hideByName(engine::Scene& scene, const char* name) {
  if (engine::GameObject* o = scene.findByName(name)) o->setActive(false);
}

}  // namespace

void MenuScript::start() {
  int32_t levelNo = keys::Level_No.get();
  engine::Log::write("Level_NO" + std::to_string(levelNo));
  // Puts back normal speed, in case the scene before left the clock slowed.
  engine::Time::setTimeScale(1);
  int32_t unlocked = keys::Levels_Unlockd.get();
  // Raises the stored count to Level_No but never lowers it. With Level_No 4 and a count of 3, the
  // count becomes 4 and entries 0 to 3 open, which are levels 1 to 4.
  if (levelNo >= unlocked) unlocked = levelNo;
  keys::Levels_Unlockd.set(unlocked);
  for (int32_t k = 0; k <= kUnlockLoopEnd; ++k)
    if (unlocked > k) openLevel(k);
}

void MenuScript::update() {
  score->setText(std::to_string(keys::score.get()));
  if (engine::Input::getKeyDown(engine::Key::Escape)) exitPanal->setActive(true);
  showTruck();
  // The single-level flags open buttons apart from the count: Level_5 at 1 opens entry 4. Nothing
  // here closes a button again.
  for (int32_t n = 2; n <= 10; ++n)
    if (keys::Level_(n).get() == 1) openLevel(n - 1);
}

void MenuScript::showTruck() {
  // Outside 1 to 3 the view stays as last set; going on would match no index and hide every truck.
  if (counter < 1 || counter > 3) return;
  engine::GameObject* trucks[] = {Truck1, Truck2, Truck3};
  engine::GameObject* jeeps[] = {jeep1, jeep2, jeep3};
  for (int32_t i = 0; i < 3; ++i) {
    trucks[i]->setActive(i == counter - 1);
    jeeps[i]->setActive(i == counter - 1);
  }
  nextBtn->setInteractable(counter != 3);
  PrevBtn->setInteractable(counter != 1);
  if (counter == 1) {
    NextBtn->setInteractable(true);
    return;
  }
  // Only trucks 2 and 3 get here, as truck 1 needs no purchase. An unowned truck can be looked at,
  // but NextBtn stays disabled until its key reads 1.
  bool owned = (counter == 2 ? keys::truck2 : keys::truck3).get() == 1;
  NextBtn->setInteractable(owned);
  if (!owned) return;
  if (counter == 2) {
    hideByName(scene(), "Truck2PriceBox");
    hideByName(scene(), "buyBtn2");
  } else {
    hideByName(scene(), "buyBtn3");
    hideByName(scene(), "Truck3PriceBox");
  }
}

// Opens level button `index`. The unlock counts may run past the buttons the
// scene has (a count of 11 after the last level); those entries are skipped.
void MenuScript::openLevel(int32_t index) {
  // A negative index turns into a huge size_t and fails both checks. The two lists are checked
  // apart because their lengths may differ.
  auto k = static_cast<size_t>(index);
  if (k < LevelsArray.size()) LevelsArray[k]->setInteractable(true);
  if (k < LockImages.size()) LockImages[k]->setActive(false);
}

void MenuScript::showTruckSelection(bool on) {
  truck_Selection->setActive(on);
  truck_Selection3D->setActive(on);
}

void MenuScript::play_btn() {
  menu_panal->setActive(false);
  level_panal->setActive(false);
  showTruckSelection(true);
}

void MenuScript::back_from_truckSelection() {
  menu_panal->setActive(true);
  showTruckSelection(false);
  level_panal->setActive(false);
}

void MenuScript::next_btn() {
  menu_panal->setActive(false);
  showTruckSelection(false);
  level_panal->setActive(true);
}

void MenuScript::back() {
  menu_panal->setActive(false);
  level_panal->setActive(false);
  showTruckSelection(true);
}

void MenuScript::next_truck() {
  // No limit is applied here: showTruck() disables nextBtn at 3 and PrevBtn at 1.
  ++counter;
}

void MenuScript::prev_truck() {
  --counter;
}

void MenuScript::buy_clicked() {
  if (counter == 2)
    buy(keys::truck2, kTruck2Price, insufficent_box);
  else if (counter == 3)
    buy(keys::truck3, kTruck3Price, insufficent_box2);
}

void MenuScript::buy(const IntKey& owned, int32_t price, engine::GameObject* insufficient) {
  int32_t balance = keys::score.get();
  // A balance equal to the price is enough: 10000 buys truck 2 and leaves 0. With less, the score
  // stays untouched and only the box is shown.
  if (balance < price) {
    insufficient->setActive(true);
    return;
  }
  keys::score.set(balance - price);
  SettingsStore::save();
  owned.set(1);
}

void MenuScript::exit() {
  insufficent_box->setActive(false);
  insufficent_box2->setActive(false);
}

void MenuScript::Level_Btns(int32_t level_no) {
  // The key is written before the load, so the gameplay scene finds the chosen level in it.
  keys::Level_No.set(level_no);
  loading_panal->setActive(true);
  engine::Scenes::load("GamePlay");
}

void MenuScript::exit_btn() {
  exitPanal->setActive(true);
}

void MenuScript::yes() {
  engine::Application::quit();
}

void MenuScript::no() {
  exitPanal->setActive(false);
}

void MenuScript::watchVideoRewarded() {
  score->setText(std::to_string(keys::score.get()));
}

void MenuScript::LevelUnlock_watchVideo(int32_t Level_no) {
  // Only records the request; the button opens when update() reads that level's flag as 1.
  keys::LevelUnlockRequest.set(Level_no);
}

}  // namespace game
