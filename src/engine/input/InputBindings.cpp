/*
 * Keeps a map from action names to keys and pad controls and answers from a given InputState how
 * far an action is pressed or whether it just went down. An unknown action reads as 0 or not down,
 * so readers needn't check first. Control names convert both ways for settings, and userOf
 * searches the map backwards to find clashes.
 */
#include "engine/input/InputBindings.h"

#include <algorithm>

namespace engine {

std::optional<PadControl> PadControl::fromName(const std::string& name) {
  if (auto b = padButtonFromName(name)) return button(*b);
  if (auto a = padAxisFromName(name)) return axisOf(*a, 1);
  // "leftx-" is cut to "leftx" and gets sign -1. The size check keeps a lone "-" or "+" from being
  // cut to nothing.
  if (name.size() > 1 && (name.back() == '-' || name.back() == '+'))
    if (auto a = padAxisFromName(name.substr(0, name.size() - 1))) return axisOf(*a, name.back() == '-' ? -1 : 1);
  return std::nullopt;
}

std::string PadControl::name() const {
  if (!axis) return padButtonName(static_cast<PadButton>(index));
  auto a = static_cast<PadAxis>(index);
  std::string n = padAxisName(a);
  // Only sticks have two directions to tell apart. A trigger prints as plain "rt", which fromName
  // reads back with sign 1.
  if (a == PadAxis::LeftX || a == PadAxis::LeftY) n += sign < 0 ? "-" : "+";
  return n;
}

InputBindings::InputBindings() {
  // Fixed: what the menus answer to. B and Start also press Escape.
  actions_["back"] = {{Key::Escape}, {PadControl::button(PadButton::B)}};
  actions_["confirm"] = {{Key::Return, Key::Space}, {PadControl::button(PadButton::A)}};
}

// Replaces the whole binding of the action and doesn't look for clashes; ask userOf first.
void InputBindings::set(const std::string& action, ActionBinding binding) { actions_[action] = std::move(binding); }

// The pointer stays good while other actions are added, as std::map doesn't move its entries.
const ActionBinding* InputBindings::find(const std::string& action) const {
  auto it = actions_.find(action);
  return it == actions_.end() ? nullptr : &it->second;
}

float InputBindings::value(const InputState& input, const std::string& action) const {
  const ActionBinding* b = find(action);
  if (!b) return 0;
  float v = 0;
  for (Key k : b->keys)
    if (input.key(k)) return 1;
  for (const PadControl& c : b->pad) {
    if (!c.axis) {
      if (input.padButtonHeld(static_cast<PadButton>(c.index))) return 1;
      continue;
    }
    // With leftx at -0.8, sign -1 gives 0.8, while sign 1 gives -0.8, clamped to 0. The largest of
    // several axes counts, not their sum.
    v = std::max(v, std::clamp(input.axis(static_cast<PadAxis>(c.index)) * static_cast<float>(c.sign), 0.0f, 1.0f));
  }
  return v;
}

bool InputBindings::down(const InputState& input, const std::string& action) const {
  const ActionBinding* b = find(action);
  if (!b) return false;
  for (Key k : b->keys)
    if (input.keyDown(k)) return true;
  for (const PadControl& c : b->pad)
    if (!c.axis && input.padButtonDown(static_cast<PadButton>(c.index))) return true;
  return false;
}

std::optional<std::string> InputBindings::userOf(Key k) const {
  for (const auto& [name, b] : actions_)
    if (std::find(b.keys.begin(), b.keys.end(), k) != b.keys.end()) return name;
  return std::nullopt;
}

// Compares the sign too, so "leftx-" and "leftx+" can belong to different actions.
std::optional<std::string> InputBindings::userOf(const PadControl& c) const {
  for (const auto& [name, b] : actions_)
    if (std::find(b.pad.begin(), b.pad.end(), c) != b.pad.end()) return name;
  return std::nullopt;
}

}  // namespace engine
