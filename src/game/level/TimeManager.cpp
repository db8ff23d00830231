/*
 * Runs a level's countdown and writes it to the texts. On start the saved level index picks a
 * limit through Gametime, which also keeps the starting values; each update then takes the frame's
 * time off secs and borrows from mins.
 */
#include "game/level/TimeManager.h"

#include <cstdlib>

#include "engine/core/Clock.h"
#include "game/level/LevelController.h"
#include "game/progress/PlayerPrefsHandler.h"

TREKMOOR_REGISTER(game::TimeManager, "TimeManager", t) {
  using T = game::TimeManager;
  t.readOnly("level", &T::level);
  t.FIELD(mins);
  t.FIELD(secs);
  t.FIELD(timetext);
  t.FIELD(rem_Text1);
  t.FIELD(rem_Text2);
  t.readOnly("startSec", &T::startSec);
  t.readOnly("startMin", &T::startMin);
  t.handler("Gametime", &T::Gametime);
}

namespace game {

namespace {

constexpr TimeManager::Limit kLimits[TimeManager::kTableLevels] = {
    {3, 10}, {3, 20}, {3, 30}, {3, 30}, {3, 20}, {3, 50}, {4, 20}, {4, 20}, {4, 30}, {4, 40},
    {4, 50}, {4, 50}, {4, 50}, {4, 50}, {4, 50}, {4, 50}, {4, 55}, {4, 55}, {5, 0},  {5, 10},
    {5, 30}, {5, 40}, {5, 45}, {5, 50}, {5, 50}, {5, 55}, {6, 0},  {6, 5},  {6, 15}, {6, 20}};

}  // namespace

const TimeManager::Limit* TimeManager::limitFor(int32_t level) {
  return level >= 0 && level < kTableLevels ? &kLimits[level] : nullptr;
}

// Outside the table mins and secs keep the scene's values, which then become the start values too.
void TimeManager::Gametime() {
  if (const Limit* limit = limitFor(level)) {
    mins = limit->mins;
    secs = limit->secs;
  }
  startSec = secs;
  startMin = mins;
}

void TimeManager::start() {
  level = PlayerPrefsHandler::SelectedLevelWRTModeNo();
  Gametime();
}

void TimeManager::update() {
  secs -= engine::Time::deltaTime();
  auto whole = [](float s) { return static_cast<int32_t>(s); };  // toward zero
  // Must come before the borrow below, which turns mins 0 into -1 and secs into 59.
  if (mins == 0 && whole(secs) == 0)
    if (LevelController* lc = LevelController::Instance()) lc->TimeUpPanel();
  // A limit of 5:00 borrows on its first ordinary frame and so shows 04:59. Stopping below 0 keeps
  // mins at -1 once time is up.
  if (whole(secs) == 0 && mins >= 0) {
    mins -= 1;
    secs = 59;
  }
  int32_t s = whole(secs);
  if (timetext) timetext->setText("0" + std::to_string(mins) + (s < 10 ? ":0" : ":") + std::to_string(s));
  std::string spent =
      "0" + std::to_string(std::abs(startMin - mins)) + ":" + std::to_string(std::abs(whole(startSec - secs)));
  if (rem_Text1) rem_Text1->setText(spent);
  if (rem_Text2) rem_Text2->setText(spent);
}

}  // namespace game
