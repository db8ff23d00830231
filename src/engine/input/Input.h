#pragma once
// Keyboard, primary pointer and gamepad state, fed by the window or by a
// scenario and read by components. Events queued between frames take effect
// at the start of the next frame, so "went down this frame" is exact.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The keys a player can press or bind: the letters, digits and function
// keys, the arrows and the usual modifiers.
enum class Key {
  Up, Down, Left, Right,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Space, Escape, Return, Tab, Backspace, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Count
};

// "up", "w", "7", "f5", "space", "escape", ... (scenario and settings names).
std::optional<Key> keyFromName(const std::string& name);
const char* keyName(Key k);

enum class PadAxis { LeftX, LeftY, TriggerLeft, TriggerRight, Count };
// B and Start are the back key as well: they also press and release Escape.
enum class PadButton { A, B, Up, Down, Left, Right, Start, X, Y, LeftShoulder, RightShoulder, Back, Count };

// "a", "b", "up", "start", "x", "y", "lb", "rb", "back" and "leftx", "lefty",
// "lt", "rt" (scenario and settings names).
std::optional<PadButton> padButtonFromName(const std::string& name);
std::optional<PadAxis> padAxisFromName(const std::string& name);
const char* padButtonName(PadButton b);
const char* padAxisName(PadAxis a);

class InputState {
 public:
  // Queued events.
  void keyEvent(Key k, bool down);
  void pointerEvent(bool down, Vec2 position);
  void pointerMove(Vec2 position);
  void padAxis(PadAxis axis, float value);  // -1..1 sticks, 0..1 triggers
  void padButton(PadButton b, bool down);

  void beginFrame();  // applies the queue

  bool key(Key k) const { return keys_[idx(k)]; }
  bool keyDown(Key k) const { return keysDown_[idx(k)]; }
  bool keyUp(Key k) const { return keysUp_[idx(k)]; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerPressed() const { return pointerPressed_; }    // went down this frame
  bool pointerReleased() const { return pointerReleased_; }  // went up this frame
  Vec2 pointerPosition() const { return pointer_; }          // UI reference units
  // The same place in the window's own pixels (drags that must feel alike
  // on every screen size are measured in these).
  Vec2 pointerPixels() const { return pointer_ * (1 / unitsPerPixel_); }
  // Set by whoever feeds the pointer: UI units to one window pixel.
  void setUnitsPerPixel(float k) { unitsPerPixel_ = k > 0 ? k : 1; }
  float unitsPerPixel() const { return unitsPerPixel_; }
  float axis(PadAxis a) const { return axes_[static_cast<size_t>(a)]; }
  bool padButtonDown(PadButton b) const { return padDown_[static_cast<size_t>(b)]; }
  bool padButtonHeld(PadButton b) const { return padHeld_[static_cast<size_t>(b)]; }
  // Some key or pad button went down this frame.
  bool anyPressed() const;

  // Lets go of every key, button, pointer and axis at the next frame, as if
  // each were released (the window lost the focus and will not see the ups).
  void releaseAll();

 private:
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  struct Event {
    enum Kind { KeyE, PointerE, MoveE, AxisE, PadE } kind;
    int code;
    bool down;
    Vec2 pos;
    float value;
  };
  std::vector<Event> queue_;
  std::array<bool, static_cast<size_t>(Key::Count)> keys_{}, keysDown_{}, keysUp_{};
  std::array<float, static_cast<size_t>(PadAxis::Count)> axes_{};
  std::array<bool, static_cast<size_t>(PadButton::Count)> padHeld_{}, padDown_{};
  bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
  Vec2 pointer_{};
  float unitsPerPixel_ = 1;  // a window the size of the reference layout
};

// Game-facing view of the running engine's input.
struct Input {
  static bool getKey(Key k);
  static bool getKeyDown(Key k);
  static bool getKeyUp(Key k);
  static bool pointerHeld();
  static bool pointerPressed();
  static bool pointerReleased();
  static Vec2 pointerPosition();
  static Vec2 pointerPixels();
  static float axis(PadAxis a);
  static bool padButtonHeld(PadButton b);
  static bool padButtonDown(PadButton b);
  // Actions by name, through the engine's bindings (InputBindings).
  static float actionValue(const std::string& action);
  static bool actionHeld(const std::string& action);
  static bool actionDown(const std::string& action);
};

}  // namespace engine
