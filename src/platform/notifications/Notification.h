#pragma once
// One local notification: what it shows and when it is due.
#include <cstdint>
#include <string>

namespace platform {

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::string data;  // handed to the game when the player opens it
  int64_t due = 0;   // calendar-clock seconds
};

// Where due notifications go on this machine: the desktop's notification
// service, or nowhere but the transcript (headless runs).
class NotificationPresenter {
 public:
  virtual ~NotificationPresenter() = default;
  virtual void present(const Notification& n) = 0;
};

}  // namespace platform
