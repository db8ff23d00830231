/*
 * Holds the fixed list of driving actions and answers questions about it. The list drives the
 * rest: the defaults are installed by walking it, conflicts are searched along it, and a name
 * outside it is not a driving action. An action's name is the key that links the list, its
 * defaults and the engine's bindings, so a new action needs an entry in both actions() and
 * defaults().
 */
#include "platform/drive/DriveBindings.h"

#include <algorithm>
#include <cctype>

#include "engine/runtime/Engine.h"

namespace platform {

namespace {

using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using engine::PadControl;

// The cast to unsigned char is needed because toupper is undefined for negative char values.
std::string shown(const std::string& name) {
  std::string out = name;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const std::vector<DriveAction>& DriveBindings::actions() {
  static const std::vector<DriveAction> list = {
      {"throttle", "Throttle"}, {"brake", "Brake / reverse"}, {"steer_left", "Steer left"},
      {"steer_right", "Steer right"}, {"handbrake", "Handbrake"}, {"horn", "Horn"},
      {"camera", "Camera"}, {"recover", "Recover"}, {"pause", "Pause"}};
  return list;
}

// Both steering actions share the left stick's X axis and differ in the sign, so they count as
// different controls. An unknown action gets an empty binding.
engine::ActionBinding DriveBindings::defaults(const std::string& action) {
  if (action == "throttle") return {{Key::Up, Key::W}, {PadControl::axisOf(PadAxis::TriggerRight)}};
  if (action == "brake") return {{Key::Down, Key::S}, {PadControl::axisOf(PadAxis::TriggerLeft)}};
  if (action == "steer_left") return {{Key::Left, Key::A}, {PadControl::axisOf(PadAxis::LeftX, -1)}};
  if (action == "steer_right") return {{Key::Right, Key::D}, {PadControl::axisOf(PadAxis::LeftX, 1)}};
  if (action == "handbrake") return {{Key::Space}, {PadControl::button(PadButton::X)}};
  if (action == "horn") return {{Key::H}, {PadControl::button(PadButton::LeftShoulder)}};
  if (action == "camera") return {{Key::C}, {PadControl::button(PadButton::RightShoulder)}};
  if (action == "recover") return {{Key::R}, {PadControl::button(PadButton::Y)}};
  if (action == "pause") return {{Key::Escape, Key::P}, {PadControl::button(PadButton::Start)}};
  return {};
}

void DriveBindings::attachTo(engine::Engine& e) { installDefaults(e.bindings()); }

void DriveBindings::installDefaults(engine::InputBindings& bindings) {
  // Replaces what these actions were bound to, so a player's own bindings have to be applied
  // afterwards.
  for (const DriveAction& a : actions()) bindings.set(a.name, defaults(a.name));
}

bool DriveBindings::isDriveAction(const std::string& action) {
  const auto& list = actions();
  return std::any_of(list.begin(), list.end(), [&](const DriveAction& a) { return action == a.name; });
}

// Returns the first match in list order, or an empty string when the key is free. The action
// itself is skipped, so binding it again to a key it already has is no conflict.
std::string DriveBindings::conflict(const engine::InputBindings& bindings, const std::string& action, Key key) {
  for (const DriveAction& a : actions()) {
    if (action == a.name) continue;
    if (const engine::ActionBinding* b = bindings.find(a.name))
      if (std::find(b->keys.begin(), b->keys.end(), key) != b->keys.end()) return a.name;
  }
  return {};
}

std::string DriveBindings::conflict(const engine::InputBindings& bindings, const std::string& action,
                                    const PadControl& control) {
  for (const DriveAction& a : actions()) {
    if (action == a.name) continue;
    if (const engine::ActionBinding* b = bindings.find(a.name))
      if (std::find(b->pad.begin(), b->pad.end(), control) != b->pad.end()) return a.name;
  }
  return {};
}

// An action with no keys shows as "-", so its place on the screen is not blank.
std::string DriveBindings::keysText(const engine::ActionBinding& b) {
  std::string out;
  for (Key k : b.keys) out += (out.empty() ? "" : ", ") + shown(engine::keyName(k));
  return out.empty() ? "-" : out;
}

std::string DriveBindings::padText(const engine::ActionBinding& b) {
  std::string out;
  for (const PadControl& c : b.pad) out += (out.empty() ? "" : ", ") + shown(c.name());
  return out.empty() ? "-" : out;
}

}  // namespace platform
