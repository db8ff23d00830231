#include "platform/links/XdgUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Transcript.h"

extern char** environ;

namespace platform {

XdgUrlOpener::~XdgUrlOpener() { reap(); }

bool XdgUrlOpener::accepts(const std::string& url, std::string& why) {
  const std::string scheme = "https://";
  if (url.compare(0, scheme.size(), scheme) != 0) {
    why = "only https addresses are opened";
    return false;
  }
  size_t hostEnd = url.find_first_of("/?#", scheme.size());
  if (hostEnd == scheme.size() || scheme.size() == url.size()) {
    why = "the address names no host";
    return false;
  }
  for (unsigned char c : url) {
    if (c <= 0x20 || c >= 0x7f || std::strchr("\"'<>\\^`{|}", c)) {
      why = "the address holds a character that must be percent-encoded";
      return false;
    }
  }
  return true;
}

void XdgUrlOpener::open(const std::string& url) {
  reap();
  std::string why;
  if (!accepts(url, why)) {
    engine::Log::warning("not opening \"" + url + "\": " + why);
    return;
  }
  std::string program = "xdg-open", address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    engine::Log::warning("cannot start xdg-open to open " + url + ": " + std::strerror(rc));
    return;
  }
  running_.push_back(pid);
}

// The opener hands the address on and ends; its exit is collected later.
void XdgUrlOpener::reap() {
  running_.erase(std::remove_if(running_.begin(), running_.end(),
                                [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; }),
                 running_.end());
}

}  // namespace platform
