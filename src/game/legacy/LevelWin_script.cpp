/*
 * Turns this object's trigger contacts into parking progress, warnings and the level's result. The
 * fill of InnerParking is the progress itself: staying in a "LevelWin" trigger adds speed to it on
 * each call, leaving a "WinHit" trigger empties it, and a full bar starts the win. Wins and
 * failures are shown through gps, after which the outcome time scale is set.
 */
#include "game/legacy/LevelWin_script.h"

#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Widgets.h"
#include "game/legacy/GamePlayScript.h"

TREKMOOR_REGISTER(game::LevelWin_script, "LevelWin_script", t) {
  using L = game::LevelWin_script;
  t.FIELD(parkingTrggrt);
  t.FIELD(ParkingBar);
  t.FIELD(warning_text);
  t.FIELD(gps);
  t.FIELD(InnerParking);
  t.FIELD(parking_p_image);
  t.readOnly("speed", &L::speed);
}

namespace game {

void LevelWin_script::onTriggerEnter(engine::Collider& other) {
  if (other.compareTag("LevelWin")) {
    if (InnerParking->fillAmount() < 1) ParkingBar->setActive(true);
  } else if (other.compareTag("FailHit")) {
    gps->Show_LevelFailPanal();
    engine::Time::setTimeScale(kOutcomeTimeScale);
  } else if (other.compareTag("speed_breaker")) {
    startCoroutine(warning());
  }
}

void LevelWin_script::onTriggerStay(engine::Collider& other) {
  if (!other.compareTag("LevelWin")) return;
  InnerParking->setFillAmount(InnerParking->fillAmount() + speed);
  parking_p_image->setFillAmount(parking_p_image->fillAmount() + speed);
  // Only a fill of exactly 1 counts as parked.
  if (InnerParking->fillAmount() == 1) startCoroutine(WinDelay());
}

void LevelWin_script::onTriggerExit(engine::Collider& other) {
  if (other.compareTag("WinHit")) {
    if (InnerParking->fillAmount() > 0) {
      InnerParking->setFillAmount(0);
      parking_p_image->setFillAmount(0);
      ParkingBar->setActive(false);
    }
  } else if (other.compareTag("water")) {
    // The gameplay panel goes at once, but the fail panel follows 0.2 s later, unlike a "FailHit",
    // which fails immediately.
    gps->Hide_GamePlayPanal();
    startCoroutine(FailDelay());
  }
}

engine::Task LevelWin_script::warning() {
  warning_text->setActive(true);
  co_await engine::WaitForSeconds{3.5};
  warning_text->setActive(false);
}

engine::Task LevelWin_script::WinDelay() {
  ParkingBar->setActive(false);
  parkingTrggrt->setActive(false);
  co_await engine::WaitForSeconds{2};
  gps->Show_LevelCompletePanal();
  // Show_LevelCompletePanal() sets the time scale to 0, so this has to come after it for
  // kOutcomeTimeScale to be the value that stays.
  engine::Time::setTimeScale(kOutcomeTimeScale);
}

engine::Task LevelWin_script::FailDelay() {
  co_await engine::WaitForSeconds{0.2};
  gps->Show_LevelFailPanal();
  engine::Time::setTimeScale(kOutcomeTimeScale);
}

}  // namespace game
