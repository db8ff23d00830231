#include "game/menu/testreward.h"

#include <string>

#include "engine/ui/Widgets.h"
#include "platform/calendar/RewardCalendar.h"

TREKMOOR_REGISTER(game::testreward, "testreward", t) {
  t.FIELD(rewardvalue);
  t.FIELD(rewardtext);
  t.handler("showcalender", &game::testreward::showcalender);
}

namespace game {

void testreward::start() {
  // The calendar keeps its listeners with the scene, so this one goes with us.
  platform::RewardCalendar::addDayClickListener(
      [this](int32_t day, int32_t reward, engine::Sprite* sprite) { CalenderButtonClicked(day, reward, sprite); });
}

void testreward::showcalender() { platform::RewardCalendar::showCalendar(); }

void testreward::CalenderButtonClicked(int32_t, int32_t rewardval, engine::Sprite*) {
  rewardvalue += rewardval;
  if (rewardtext) rewardtext->setText(std::to_string(rewardvalue));
}

}  // namespace game
