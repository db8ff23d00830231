#pragma once
// Opens outside addresses with the desktop's opener: xdg-open, started
// directly (no shell sees the address), for https addresses only.
#include <string>

#include "engine/runtime/Application.h"
#include "platform/os/ProgramLauncher.h"

namespace platform {

class XdgUrlOpener : public engine::UrlOpener {
 public:
  void open(const std::string& url) override;

  // An https address with a host and nothing a program could take for more
  // than one address (spaces, quotes, control characters, ...).
  static bool accepts(const std::string& url, std::string& why);

 private:
  ProgramLauncher launcher_;
};

}  // namespace platform
