#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context, its
// event pump (keyboard, mouse, touch and game controllers into the engine's
// input) and the switch between a window and full screen.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class InputState;

struct WindowSettings {
  int width = 1280, height = 720;  // of the window when not full screen
  int x = -1, y = -1;              // -1: centred
  bool fullscreen = false;
  bool maximized = false;
  bool vsync = true;
  int frameCap = 120;  // frames a second at most (0: no cap)
};

class Window {
 public:
  struct Events {
    bool quit = false;            // the player closed the window
    int focus = 0;                // +1 gained, -1 lost, 0 unchanged
    bool resized = false;
  };

  // Opens the window; nullptr with `error` when no display can show one (no
  // display server, or only SDL's off-screen driver without asking for it).
  static std::unique_ptr<Window> open(const WindowSettings& settings, const std::string& title, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Reads every waiting event. With `feedInput`, keys, pointer and pads go
  // into `input` (pointer in UI reference units); F11 toggles full screen.
  Events pump(InputState& input, bool feedInput);
  void swap();

  // Pixels of the drawable area (may exceed the window size on HiDPI screens).
  int pixelWidth() const;
  int pixelHeight() const;
  bool fullscreen() const;
  void setFullscreen(bool on);
  void setVsync(bool on);
  bool vsync() const;
  // The window's size when not full screen (a full-screen window takes it on leaving).
  void setSize(int width, int height);
  void setFrameCap(int framesPerSecond);
  // The settings to remember: size and place of the window, full screen, vsync.
  WindowSettings settings() const;
  // Seconds since the window opened, from the system's high-resolution counter.
  double seconds() const;
  const std::string& driverName() const;
  // A message the player must see before the game ends (one that the
  // terminal alone would not show to a game started from the desktop);
  // waits for its OK.
  void showError(const std::string& title, const std::string& message);

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
