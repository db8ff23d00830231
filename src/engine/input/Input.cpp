/*
 * Input reports are queued as they arrive, and beginFrame replays the queue in order against the
 * held state, working out from each change what went down or up. Until the next beginFrame every
 * reader in the frame sees the same keys, buttons and axes. The static Input functions read the
 * current InputState, and those for actions also go through the current InputBindings. The name
 * tables translate between enum values and the names used in settings and scenarios.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Current.h"
#include "engine/input/InputBindings.h"

namespace engine {

namespace {
// Indexed by Key, so the order must match the enum exactly. A name too many doesn't compile, but
// one too few leaves a null pointer at the end, which the lookups would then read.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "up", "down", "left", "right",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "space", "escape", "return", "tab", "backspace", "shift", "rshift", "ctrl", "rctrl", "alt", "ralt"};
// Same order as PadButton. The names overlap with those of keys ("a", "up", "back"), so the caller
// must know which device a name is for.
constexpr std::array<const char*, static_cast<size_t>(PadButton::Count)> kPadButtonNames = {
    "a", "b", "up", "down", "left", "right", "start", "x", "y", "lb", "rb", "back"};
constexpr std::array<const char*, static_cast<size_t>(PadAxis::Count)> kPadAxisNames = {"leftx", "lefty", "lt", "rt"};
}

std::optional<Key> keyFromName(const std::string& name) {
  for (size_t i = 0; i < kKeyNames.size(); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  // Extra spellings for reading only: keyName gives "escape" and "return" for these keys.
  if (name == "back") return Key::Escape;
  if (name == "enter") return Key::Return;
  return std::nullopt;
}

const char* keyName(Key k) { return kKeyNames[static_cast<size_t>(k)]; }

std::optional<PadButton> padButtonFromName(const std::string& name) {
  for (size_t i = 0; i < kPadButtonNames.size(); ++i)
    if (name == kPadButtonNames[i]) return static_cast<PadButton>(i);
  return std::nullopt;
}

std::optional<PadAxis> padAxisFromName(const std::string& name) {
  for (size_t i = 0; i < kPadAxisNames.size(); ++i)
    if (name == kPadAxisNames[i]) return static_cast<PadAxis>(i);
  return std::nullopt;
}

const char* padButtonName(PadButton b) { return kPadButtonNames[static_cast<size_t>(b)]; }
const char* padAxisName(PadAxis a) { return kPadAxisNames[static_cast<size_t>(a)]; }

// Looks at the presses of this frame, not at what is held, and leaves out the pointer and the
// axes.
bool InputState::anyPressed() const {
  auto on = [](bool b) { return b; };
  return std::any_of(keysDown_.begin(), keysDown_.end(), on) || std::any_of(padDown_.begin(), padDown_.end(), on);
}

// Goes through the queue instead of clearing the arrays, so that beginFrame sees the change from
// held to up and reports the releases. Pad events are pushed directly, not through padButton: an
// Escape held by B or Start is in keys_ and gets its own release from the first loop.
void InputState::releaseAll() {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i]) queue_.push_back({Event::KeyE, static_cast<int>(i), false, {}, 0});
  for (size_t i = 0; i < padHeld_.size(); ++i)
    if (padHeld_[i]) queue_.push_back({Event::PadE, static_cast<int>(i), false, {}, 0});
  // Axes have no press or release to report, so they are set to 0 whether or not they were moved.
  for (size_t i = 0; i < axes_.size(); ++i) queue_.push_back({Event::AxisE, static_cast<int>(i), false, {}, 0});
  // Released where the pointer last was, so its position doesn't jump.
  if (pointerHeld_) queue_.push_back({Event::PointerE, 0, false, pointer_, 0});
}

void InputState::keyEvent(Key k, bool down) { queue_.push_back({Event::KeyE, static_cast<int>(k), down, {}, 0}); }
void InputState::pointerEvent(bool down, Vec2 position) { queue_.push_back({Event::PointerE, 0, down, position, 0}); }
void InputState::pointerMove(Vec2 position) { queue_.push_back({Event::MoveE, 0, false, position, 0}); }
void InputState::padAxis(PadAxis axis, float value) {
  queue_.push_back({Event::AxisE, static_cast<int>(axis), false, {}, value});
}
void InputState::padButton(PadButton b, bool down) {
  queue_.push_back({Event::PadE, static_cast<int>(b), down, {}, 0});
  // Queued right behind the button, so both take effect in the same frame and code that asks only
  // for Escape answers to the pad as well.
  if (b == PadButton::B || b == PadButton::Start) keyEvent(Key::Escape, down);
}

void InputState::beginFrame() {
  // Presses and releases last one frame; the held states and axis values carry over.
  keysDown_.fill(false);
  keysUp_.fill(false);
  padDown_.fill(false);
  pointerPressed_ = pointerReleased_ = false;
  for (const Event& e : queue_) {
    switch (e.kind) {
      case Event::KeyE: {
        auto i = static_cast<size_t>(e.code);
        // Compared with the held state before it is updated below, so a repeated down for a held
        // key is no new press. A down and an up queued in the same frame set both keysDown_ and
        // keysUp_ and leave the key not held, so a quick tap isn't lost.
        if (e.down && !keys_[i]) keysDown_[i] = true;
        if (!e.down && keys_[i]) keysUp_[i] = true;
        keys_[i] = e.down;
        break;
      }
      case Event::PointerE:
        pointer_ = e.pos;
        if (e.down && !pointerHeld_) pointerPressed_ = true;
        if (!e.down && pointerHeld_) pointerReleased_ = true;
        pointerHeld_ = e.down;
        break;
      case Event::MoveE: pointer_ = e.pos; break;
      // The last value wins: 0.2 and then 0.7 within one frame reads as 0.7.
      case Event::AxisE: axes_[static_cast<size_t>(e.code)] = e.value; break;
      case Event::PadE: {
        auto i = static_cast<size_t>(e.code);
        // Pad buttons report only the press; there is no flag for their release.
        if (e.down && !padHeld_[i]) padDown_[i] = true;
        padHeld_[i] = e.down;
        break;
      }
    }
  }
  queue_.clear();
}

bool Input::getKey(Key k) { return Current<InputState>::get().key(k); }
bool Input::getKeyDown(Key k) { return Current<InputState>::get().keyDown(k); }
bool Input::getKeyUp(Key k) { return Current<InputState>::get().keyUp(k); }
bool Input::pointerHeld() { return Current<InputState>::get().pointerHeld(); }
bool Input::pointerPressed() { return Current<InputState>::get().pointerPressed(); }
bool Input::pointerReleased() { return Current<InputState>::get().pointerReleased(); }
Vec2 Input::pointerPosition() { return Current<InputState>::get().pointerPosition(); }
Vec2 Input::pointerPixels() { return Current<InputState>::get().pointerPixels(); }
float Input::axis(PadAxis a) { return Current<InputState>::get().axis(a); }
bool Input::padButtonHeld(PadButton b) { return Current<InputState>::get().padButtonHeld(b); }
bool Input::padButtonDown(PadButton b) { return Current<InputState>::get().padButtonDown(b); }
float Input::actionValue(const std::string& action) {
  return Current<InputBindings>::get().value(Current<InputState>::get(), action);
}
// Strictly above half: a trigger at 0.5 doesn't count as held, one at 0.6 does. Keys and buttons
// give 1.
bool Input::actionHeld(const std::string& action) { return actionValue(action) > 0.5f; }
// Only keys and pad buttons can go down; an action bound to nothing but axes never does, though
// actionHeld can be true for it.
bool Input::actionDown(const std::string& action) {
  return Current<InputBindings>::get().down(Current<InputState>::get(), action);
}

}  // namespace engine
