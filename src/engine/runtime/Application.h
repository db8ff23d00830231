#pragma once
// Requests that leave the game: quitting and opening an outside address.
#include <string>

namespace engine {

// Where an opened address goes: the desktop's opener, or only the transcript.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(const std::string& url) = 0;
};

struct Application {
  static void quit();
  static bool quitRequested();
  static void openURL(const std::string& url);
};

}  // namespace engine
