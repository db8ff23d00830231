/*
 * Three handlers set the active flag of one object, which object() picks anew at each call, so a
 * target changed between clicks is followed.
 */
#include "platform/ui/ActiveSwitch.h"

TREKMOOR_REGISTER(platform::ActiveSwitch, "ActiveSwitch", t) {
  t.FIELD(target);
  t.handler("Show", &platform::ActiveSwitch::Show);
  t.handler("Hide", &platform::ActiveSwitch::Hide);
  t.handler("Toggle", &platform::ActiveSwitch::Toggle);
}

namespace platform {

void ActiveSwitch::Show() { object().setActive(true); }
void ActiveSwitch::Hide() { object().setActive(false); }
void ActiveSwitch::Toggle() { object().setActive(!object().activeSelf()); }

}  // namespace platform
