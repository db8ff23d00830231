#pragma once
// Local notifications. A scheduled notification is kept in the store until
// it is shown or cancelled; it is shown when due while the game is in the
// background (without focus), through the run's presenter. A game started
// from a notification (--from-notification DATA) reports its data. Every
// call is in the transcript as a "notification" event.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/Notification.h"

namespace engine {
class Engine;
}

namespace platform {

class LocalNotifications {
 public:
  // Each engine starts with no notification shown and shows the due ones at the end of its frames.
  static void attachTo(engine::Engine& e);
  static constexpr const char* kPendingKey = "notifications_pending";

  // With cancelPending, removes every notification still scheduled.
  static void initializeNotifications(bool cancelPending);
  static void scheduleNotification(const std::string& title, const std::string& text, std::chrono::seconds delay,
                                   const std::string& smallIcon, const std::string& largeIcon,
                                   const std::string& customData);
  // The data of the notification that opened the game, if one did.
  static std::optional<std::string> openedFromNotification();

  // The run's set-up: where due notifications go (none: the transcript only)
  // and what opened the game.
  static void setPresenter(std::unique_ptr<NotificationPresenter> presenter);
  static void setOpenedFrom(std::optional<std::string> data);

  static std::vector<Notification> pending();
  static int shownCount();
  // Shows what is due if the game is in the background (every frame end).
  static void showDue(bool focused);
};

}  // namespace platform
