/*
 * Builds a notify-send command line for each notification and starts it without waiting. Whether
 * the program exists is looked up once, at construction; if it does not, the first notification
 * logs a warning and later ones are dropped silently.
 */
#include "platform/notifications/DesktopNotifier.h"

#include <filesystem>

#include "engine/core/Transcript.h"

namespace platform {

DesktopNotifier::DesktopNotifier(std::string iconFolder)
    : iconFolder_(std::move(iconFolder)), available_(ProgramLauncher::onPath("notify-send")) {}

void DesktopNotifier::present(const Notification& n) {
  if (!available_) {
    if (!warned_)
      engine::Log::warning("notify-send is not installed (Debian: libnotify-bin); notifications are not shown");
    warned_ = true;
    return;
  }
  std::vector<std::string> argv{"notify-send", "--app-name=Trekmoor"};
  std::error_code ec;
  std::string icon = iconFolder_ + "/" + n.largeIcon + ".png";
  if (!n.largeIcon.empty() && std::filesystem::is_regular_file(icon, ec)) argv.push_back("--icon=" + icon);
  // The "--" ends the options, so a title such as "-50%" is shown as text and not read as a flag.
  argv.insert(argv.end(), {"--", n.title, n.text});
  std::string error;
  if (!launcher_.launch(argv, error)) engine::Log::warning(error);
}

}  // namespace platform
