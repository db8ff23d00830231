/*
 * Runs browsing and unlocking in the garage around currentVehicle, the index that picks the entry
 * in each list. Enabling the component refreshes the owned flags from the stored keys, and the
 * arrow handlers then swap the visible vehicle, shift the bars and refresh price and counter. A
 * purchase and the last needed video both end in unlockShown(), which records the unlock in memory
 * and in the store. Meanwhile update() sets the arrows each frame from the position in the list.
 */
#include "game/garage/VehicleSelectionScript.h"

#include "game/common/SceneRefs.h"
#include "game/menu/MainMenuHandler.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "game/progress/StoreKeys.h"
#include "platform/ads/AdService.h"
#include "platform/ads/RewardedVideo.h"

TREKMOOR_REGISTER(game::VehicleSelectionScript, "VehicleSelectionScript", t) {
  using V = game::VehicleSelectionScript;
  t.FIELD(vehiclesArray);
  t.FIELD(adCounter);
  t.FIELD(totalVideoveh);
  t.FIELD(vehiclesPrice);
  t.FIELD(currentVehicle);
  t.FIELD(vehicleNumber);
  t.FIELD(jeepPriceText);
  t.FIELD(totalCoinsTxt);
  t.FIELD(jeepnametxt);
  t.FIELD(buyBtn);
  t.FIELD(nextBtn);
  t.FIELD(vehselectiondata);
  t.FIELD(watchAdBtn);
  t.FIELD(notEnoughCoins);
  t.FIELD(prevBtnVehicle);
  t.FIELD(nextBtnVehicle);
  t.FIELD(unlockConfetti);
  t.FIELD(speed);
  t.FIELD(power);
  t.FIELD(acceleration);
  t.FIELD(stability);
  t.FIELD(btnclicked);
  t.FIELD(btnclip);
  t.FIELD(unlockSound);
  t.FIELD(jeepName);

  t.handler("NextVehicle", &V::NextVehicle);
  t.handler("PreviousVehicle", &V::PreviousVehicle);
  t.handler("VehiclePurchase", &V::VehiclePurchase);
  t.handler("NotNowBtnClick", &V::NotNowBtnClick);
  t.handler("WatchVideoforVehicle", &V::WatchVideoforVehicle);
  t.handler("VehicleToGamePlay", &V::VehicleToGamePlay);
  // VehiclePurchase() passes this same name to invoke(), so the two strings must stay equal.
  t.handler("ConfettiOff", &V::ConfettiOff);
  t.handler("vehicleDatOn", &V::vehicleDatOn);
  t.handler("vehicleDatOff", &V::vehicleDatOff);
}

namespace game {

namespace {

void addFill(engine::Image* bar, float amount) {
  if (bar) bar->setFillAmount(bar->fillAmount() + amount);
}

}  // namespace

void VehicleSelectionScript::awake() { registerInstance(this); }

void VehicleSelectionScript::start() { showCounter(); }

void VehicleSelectionScript::onEnable() { VehiclePurchasing(); }

void VehicleSelectionScript::VehiclePurchasing() {
  if (totalCoinsTxt) totalCoinsTxt->setText(std::to_string(PlayerPrefsHandler::CoinsPrice()));
  // Only ever grows the flags: 15 vehicles take them from 13 to 15, while 10 vehicles leave them
  // at 13.
  if (unlockVehicleFlag.size() < vehiclesArray.size()) unlockVehicleFlag.resize(vehiclesArray.size(), false);
  // The index is signed so that an empty list, where lastIndex() is -1, skips the loop. Vehicle 0
  // is owned without looking at its key.
  for (int32_t i = 0; i <= lastIndex(); ++i) unlockVehicleFlag[i] = i == 0 || keys::UnlockSingleVehicle(i).get() != 0;
}

// Only the two ends of the list set the arrows' animation. A vehicle in between makes both arrows
// usable and leaves the animation as it was.
void VehicleSelectionScript::update() {
  if (currentVehicle != 0) {
    setInteractable(prevBtnVehicle, true);
  } else {
    setInteractable(prevBtnVehicle, false);
    setInteractable(nextBtnVehicle, true);
    setAnimating(nextBtnVehicle, true);
    setAnimating(prevBtnVehicle, false);
    // showPriceLine() runs only after a browse, so when the garage opens on vehicle 0 these lines
    // are what put the buttons into their owned state.
    setShown(buyBtn, false);
    setShown(watchAdBtn, false);
    setShown(nextBtn, true);
  }
  if (currentVehicle == lastIndex()) {
    setAnimating(prevBtnVehicle, true);
    setAnimating(nextBtnVehicle, false);
    setInteractable(prevBtnVehicle, true);
    setInteractable(nextBtnVehicle, false);
  } else {
    setInteractable(nextBtnVehicle, true);
  }
}

// An index outside the flags counts as not owned.
bool VehicleSelectionScript::owned(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(unlockVehicleFlag.size()) && unlockVehicleFlag[index];
}

// A vehicle without an entry in the list needs 0 videos; price() treats a short price list the
// same way.
int32_t VehicleSelectionScript::neededVideos(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(totalVideoveh.size()) ? totalVideoveh[index] : 0;
}

int32_t VehicleSelectionScript::price(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(vehiclesPrice.size()) ? vehiclesPrice[index] : 0;
}

void VehicleSelectionScript::click() { playClick(btnclicked, btnclip); }

void VehicleSelectionScript::showCounter() {
  // One video watched out of three reads "1/3".
  if (adCounter)
    adCounter->setText(std::to_string(keys::vehicleVideos(currentVehicle).get()) + "/" +
                       std::to_string(neededVideos(currentVehicle)));
}

void VehicleSelectionScript::showPriceLine() {
  bool isOwned = owned(currentVehicle);
  setShown(buyBtn, !isOwned);
  setShown(watchAdBtn, !isOwned);
  if (jeepPriceText) jeepPriceText->setText(isOwned ? " 0 " : " " + std::to_string(price(currentVehicle)));
  setShown(nextBtn, isOwned);
}

// Both indices are used on vehiclesArray unchecked, so the callers must keep them in range:
// NextVehicle() tests lastIndex() and PreviousVehicle() tests 0. Only the name is guarded here, as
// jeepName may be shorter than the list.
void VehicleSelectionScript::showVehicle(int32_t from, int32_t to) {
  setShown(vehiclesArray[from], false);
  setShown(vehiclesArray[to], true);
  currentVehicle = vehicleNumber = to;
  if (jeepnametxt && to < static_cast<int32_t>(jeepName.size())) jeepnametxt->setText(jeepName[to]);
}

// The steps are relative to the present fill, so this has to run exactly once per vehicle passed,
// with +1 forwards and -1 back. Three steps forward add 3 x 0.10 = 0.30 to the speed bar.
void VehicleSelectionScript::moveBars(float direction) {
  addFill(speed, direction * kSpeedStep);
  addFill(power, direction * kPowerStep);
  addFill(acceleration, direction * kAccelerationStep);
  addFill(stability, direction * kStabilityStep);
}

void VehicleSelectionScript::NextVehicle() {
  if (currentVehicle < lastIndex()) {
    showVehicle(currentVehicle, currentVehicle + 1);
    moveBars(+1);
    showPriceLine();
  }
  showCounter();
  click();
}

void VehicleSelectionScript::PreviousVehicle() {
  // The first vehicle makes no sound here, whereas NextVehicle() on the last one still refreshes
  // the counter and clicks.
  if (currentVehicle == 0) return;
  showVehicle(currentVehicle, currentVehicle - 1);
  moveBars(-1);
  showPriceLine();
  showCounter();
  click();
}

// The flag makes owned() right at once, and the stored key makes VehiclePurchasing() come to the
// same answer the next time the garage is enabled.
void VehicleSelectionScript::unlockShown() {
  if (currentVehicle >= 0 && currentVehicle < static_cast<int32_t>(unlockVehicleFlag.size()))
    unlockVehicleFlag[currentVehicle] = true;
  keys::UnlockSingleVehicle(currentVehicle).set(1);
}

void VehicleSelectionScript::VehiclePurchase() {
  int32_t cost = price(currentVehicle);
  int32_t coins = PlayerPrefsHandler::CoinsPrice();
  // Having exactly the price is enough: 500 coins for a price of 500 leave 0.
  if (coins < cost) {
    setShown(notEnoughCoins, true);
    // The banner is asked for in the box slot while the panel is up; NotNowBtnClick() asks for
    // TopLeft again.
    platform::AdService::showBannerAd(platform::BannerSlot::TopLeftBox);
  } else {
    PlayerPrefsHandler::setCoinsPrice(coins - cost);
    if (totalCoinsTxt) totalCoinsTxt->setText(std::to_string(PlayerPrefsHandler::CoinsPrice()));
    setShown(buyBtn, false);
    setShown(watchAdBtn, false);
    playClick(btnclicked, unlockSound);
    setShown(unlockConfetti, true);
    if (jeepPriceText) jeepPriceText->setText(" 0 ");
    setShown(nextBtn, true);
    unlockShown();
    invoke("ConfettiOff", 10);
  }
  click();
}

void VehicleSelectionScript::NotNowBtnClick() {
  setShown(notEnoughCoins, false);
  click();
  platform::AdService::showBannerAd(platform::BannerSlot::TopLeft);
}

void VehicleSelectionScript::WatchVideoforVehicle() {
  MainMenuHandler* menu = MainMenuHandler::Instance();
  // Asking for a video counts nothing by itself; progress is made only in the callback. Without a
  // menu instance the request gets a null panel.
  platform::RewardedVideo::request(menu ? menu->offlinePanel : nullptr, [this] { WatchvideoAdSuccessed(); });
}

void VehicleSelectionScript::WatchvideoAdSuccessed() {
  int32_t needed = neededVideos(currentVehicle);
  IntKey videos = keys::vehicleVideos(currentVehicle);
  int32_t watched = videos.get();
  if (watched < needed) {
    videos.set(watched + 1);
    showCounter();
  }
  // Read again because watched still holds the count from before this video. With 3 needed and 2
  // watched, the key becomes 3 and the vehicle unlocks now; at 1 watched it becomes 2 and stays
  // locked.
  if (videos.get() == needed) {
    unlockShown();
    setShown(buyBtn, false);
    setShown(watchAdBtn, false);
    if (jeepPriceText) jeepPriceText->setText(" 0 ");
    setShown(nextBtn, true);
  }
}

void VehicleSelectionScript::VehicleToGamePlay() { PlayerPrefsHandler::setVehicleSelected(currentVehicle); }

void VehicleSelectionScript::ConfettiOff() { setShown(unlockConfetti, false); }
void VehicleSelectionScript::vehicleDatOn() { setShown(vehselectiondata, true); }
void VehicleSelectionScript::vehicleDatOff() { setShown(vehselectiondata, false); }

}  // namespace game
