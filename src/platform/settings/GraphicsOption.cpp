/*
 * Converts the detail choice to and from the name under which it is stored in the player's
 * settings.
 */
#include "platform/settings/GraphicsOption.h"

#include "platform/settings/PlayerSettings.h"

namespace platform {

namespace {

// A value left out of this list could still be saved by name, but parse would not recognise it on
// the next read.
constexpr Graphics kChoices[] = {Graphics::Automatic, Graphics::Full, Graphics::Light};

}  // namespace

const char* GraphicsOption::name(Graphics graphics) {
  switch (graphics) {
    case Graphics::Full: return "full";
    case Graphics::Light: return "light";
    case Graphics::Automatic: break;
  }
  return "automatic";
}

bool GraphicsOption::parse(const std::string& text, Graphics& out) {
  for (Graphics g : kChoices)
    if (text == name(g)) {
      out = g;
      return true;
    }
  return false;
}

Graphics GraphicsOption::saved() {
  Graphics g = Graphics::Automatic;
  // The result of parse can be ignored: on an unknown name it leaves g at automatic.
  parse(PlayerSettings::getString(kKey, name(g)), g);
  return g;
}

void GraphicsOption::save(Graphics graphics) { PlayerSettings::setString(kKey, name(graphics)); }

}  // namespace platform
