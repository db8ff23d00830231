/*
 * Sets up notifications at start and on regaining focus, and on losing focus schedules one for the
 * time left until the next reward.
 */
#include "game/menu/Notificationtest.h"

#include "engine/ui/Widgets.h"
#include "platform/calendar/RewardCalendar.h"
#include "platform/notifications/LocalNotifications.h"

TREKMOOR_REGISTER(game::Notificationtest, "Notificationtest", t) {
  t.FIELD(opentext);
}

namespace game {

using platform::LocalNotifications;

void Notificationtest::start() {
  LocalNotifications::initializeNotifications(true);
  // When no notification opened the game the text is set to empty, replacing whatever the scene
  // held.
  if (opentext) opentext->setText(LocalNotifications::openedFromNotification().value_or(""));
}

void Notificationtest::onApplicationFocus(bool focused) {
  if (focused) {
    LocalNotifications::initializeNotifications(true);
    return;
  }
  LocalNotifications::scheduleNotification("Trekmoor", "Notification body",
                                           platform::RewardCalendar::timeUntilNextReward(), "1", "2",
                                           "from notification");
}

}  // namespace game
