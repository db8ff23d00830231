/*
 * Checks an address and, if it passes, starts xdg-open with it as a single argument; a refusal or
 * a failed start ends as a warning in the log, not an error to the caller.
 */
#include "platform/links/XdgUrlOpener.h"

#include <cstring>

#include "engine/core/Transcript.h"

namespace platform {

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
  std::string why;
  if (!accepts(url, why)) {
    engine::Log::warning("not opening \"" + url + "\": " + why);
    return;
  }
  if (!launcher_.launch({"xdg-open", url}, why)) engine::Log::warning(why + " to open " + url);
}

}  // namespace platform
