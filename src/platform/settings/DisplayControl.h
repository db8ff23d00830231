#pragma once
// The display settings a player changes from the settings screen: window
// size or full screen, vsync, the frame cap and the 3D view's detail. The windowed run installs
// the real window's control; without a window the settings are only kept
// (and recorded in the transcript), so headless runs show what a player
// would have changed.
#include <memory>

namespace platform {

// How much pixel work the 3D view takes: light draws it smaller (scaled up
// under the UI) for GL drivers that shade on the CPU; automatic picks light
// on such a driver and full on any other.
enum class Graphics { Automatic, Full, Light };

struct DisplayMode {
  int width = 1280, height = 720;  // the window's size when not full screen
  bool fullscreen = false;
  bool vsync = true;
  int frameCap = 120;  // 0: none
  Graphics graphics = Graphics::Automatic;
  bool operator==(const DisplayMode&) const = default;
};

class DisplayControl {
 public:
  virtual ~DisplayControl() = default;
  virtual DisplayMode mode() const = 0;
  virtual void apply(const DisplayMode& mode) = 0;

  static DisplayControl& current();
  static void install(std::unique_ptr<DisplayControl> control);  // null: the headless one
};

}  // namespace platform
