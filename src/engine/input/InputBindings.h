#pragma once
// Named actions ("throttle", "pause", "back", ...) bound to keys and to
// gamepad controls. Whoever reads an action asks for it by name, so a
// player's remapping reaches every reader at once. A key or pad control
// belongs to at most one action; `bind` refuses a second user.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// A pad button, or one direction of a stick or trigger axis.
struct PadControl {
  bool axis = false;
  int index = 0;  // PadButton or PadAxis
  int sign = 1;   // axes: which way counts (triggers only go +)

  static PadControl button(PadButton b) { return {false, static_cast<int>(b), 1}; }
  static PadControl axisOf(PadAxis a, int sign = 1) { return {true, static_cast<int>(a), sign}; }
  // "a", "start", "rt", "leftx-", "leftx+" ...
  static std::optional<PadControl> fromName(const std::string& name);
  std::string name() const;
  bool operator==(const PadControl&) const = default;
};

struct ActionBinding {
  std::vector<Key> keys;
  std::vector<PadControl> pad;
};

class InputBindings {
 public:
  InputBindings();  // the interface's own actions: "back" and "confirm"

  void set(const std::string& action, ActionBinding binding);
  const ActionBinding* find(const std::string& action) const;
  const std::map<std::string, ActionBinding>& all() const { return actions_; }

  // 0..1: 1 while a bound key or button is held, else the largest reading
  // of a bound axis in its direction.
  float value(const InputState& input, const std::string& action) const;
  bool held(const InputState& input, const std::string& action) const { return value(input, action) > 0.5f; }
  // A bound key or pad button went down this frame.
  bool down(const InputState& input, const std::string& action) const;

  // The action that already uses the key or control, if any.
  std::optional<std::string> userOf(Key k) const;
  std::optional<std::string> userOf(const PadControl& c) const;

 private:
  std::map<std::string, ActionBinding> actions_;
};

}  // namespace engine
