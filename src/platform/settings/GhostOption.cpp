/*
 * Reads and writes one yes-or-no player setting; a missing or non-boolean value reads as shown.
 */
#include "platform/settings/GhostOption.h"

#include "platform/settings/PlayerSettings.h"

namespace platform {

bool GhostOption::shown() {
  return PlayerSettings::getBool(kKey, true);
}

void GhostOption::setShown(bool shown) {
  PlayerSettings::setBool(kKey, shown);
}

}  // namespace platform
