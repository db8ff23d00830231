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

enum class Key {
  Up, Down, Left, Right, W, A, S, D, Q, E, Z, X, H, Space, Escape, Return, Tab, LeftShift, F11, Count
};

// "up", "w", "space", "escape", ... (scenario and settings names).
std::optional<Key> keyFromName(const std::string& name);
const char* keyName(Key k);

enum class PadAxis { LeftX, LeftY, TriggerLeft, TriggerRight, Count };
// B and Start are the back key as well: they also press and release Escape.
enum class PadButton { A, B, Up, Down, Left, Right, Start, Count };

// "a", "b", "up", "start", ... and "leftx", "lefty", "lt", "rt" (scenario names).
std::optional<PadButton> padButtonFromName(const std::string& name);
std::optional<PadAxis> padAxisFromName(const std::string& name);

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
};

}  // namespace engine
