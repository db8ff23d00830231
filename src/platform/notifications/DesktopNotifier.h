#pragma once
// Shows notifications through the desktop's notification service with
// notify-send, started directly (the texts reach it as plain arguments).
// Without notify-send on the machine, a notification is only recorded.
#include "platform/notifications/Notification.h"
#include "platform/os/ProgramLauncher.h"

namespace platform {

class DesktopNotifier : public NotificationPresenter {
 public:
  // `iconFolder`: where an icon named N is N.png, if anywhere.
  explicit DesktopNotifier(std::string iconFolder);
  void present(const Notification& n) override;

 private:
  std::string iconFolder_;
  ProgramLauncher launcher_;
  bool available_;
  bool warned_ = false;
};

}  // namespace platform
