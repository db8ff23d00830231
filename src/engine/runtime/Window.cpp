/*
 * Wraps an SDL2 window with an OpenGL 3.3 core context and turns SDL's event queue into the
 * engine's input and UI coordinates. open() builds everything and returns null with an error text
 * on failure; after that, pump() drains the queue and swap() shows the drawn image. Pointer
 * positions are scaled to UI units by the same fit that updateScreen() passes to the shared
 * UiScreen, so both must follow the window's current size. The windowed size and place are kept
 * apart from the live state, so that settings() can still report them while the window is full
 * screen.
 */
#include "engine/runtime/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// Works on scancodes, which name the key's position and not its letter, so bindings stay in place
// across keyboard layouts. A key without a counterpart gives nullopt, and pump() drops it.
std::optional<Key> keyOf(SDL_Scancode code) {
  // Letters, digits and function keys run in order in both tables.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  // SDL orders its digits 1 to 9 and then 0, so 0 cannot join this range and is matched in the
  // switch below.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return std::nullopt;
  }
}

// Buttons outside this list, such as the stick clicks, give nullopt and never reach the input
// state.
std::optional<PadButton> padButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    default: return std::nullopt;
  }
}

// Sticks rest a little off centre; the first 15% reads as zero.
float stickValue(Sint16 raw) {
  // The raw range is -32768 to 32767, so the lowest value would land just below -1 without the
  // clamp.
  float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  float dead = 0.15f;
  if (std::fabs(v) < dead) return 0;
  // Stretches what is left beyond the dead zone back to the full range, so the value starts at 0
  // and does not jump to 0.15. For example 0.575 becomes (0.575 - 0.15) / 0.85 = 0.5, and 1 stays
  // 1.
  return (v - (v > 0 ? dead : -dead)) / (1 - dead);
}

}  // namespace

// Owns the SDL handles. It must be created only after SDL_InitSubSystem has succeeded, because its
// destructor gives that initialisation back.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Keyed by instance id, which stays with a pad while it is connected; device indices shift as
  // pads come and go.
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  std::string driver;
  WindowSettings remembered;  // the windowed size and place, kept while full screen
  Uint64 startCounter = 0;
  bool vsync = false;
  // Means something only while fingerDown is true.
  SDL_FingerID finger = 0;
  bool fingerDown = false;

  // Runs in reverse order of creation: the context goes before its window, and the subsystems
  // last. The null checks let open() return early with only part of it built.
  ~Impl() {
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  }

  // UI units per window coordinate, taken from the height alone. If the fit gives 1080 units for a
  // window 720 high, the factor is 1.5. A height of zero gives 1, which avoids a division by zero.
  float unitsPerPixel() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return h > 0 ? UiScreen::fit(static_cast<float>(w), static_cast<float>(h)).y / static_cast<float>(h) : 1.0f;
  }
  Vec2 toUi(float x, float y) const {
    float k = unitsPerPixel();
    return {x * k, y * k};
  }

  // A window with no area leaves the last good UI size in place.
  void updateScreen() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0) UiScreen::setSize(UiScreen::fit(static_cast<float>(w), static_cast<float>(h)));
  }

  // Does nothing while full screen, so the windowed values survive. While maximized it records
  // only that flag, keeping the earlier size and place to return to.
  void rememberPlacement() {
    Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
    remembered.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    if (remembered.maximized) return;
    SDL_GetWindowSize(window, &remembered.width, &remembered.height);
    SDL_GetWindowPosition(window, &remembered.x, &remembered.y);
  }

  // Takes a device index, as found at start-up and in the device-added event, and files the pad
  // under its instance id. Joysticks without a controller mapping are skipped.
  void openPad(int index) {
    if (!SDL_IsGameController(index)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(index))
      pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::open(const WindowSettings& s, const std::string& title, std::string& error) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // A variable that is set but empty counts as unset.
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  // Unless a driver is asked for, a display is an X or Wayland session; this
  // also keeps the drivers' probing messages off a terminal without one.
  if (!(asked && *asked) && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // From here on an early return destroys impl, which undoes whatever has been made so far. The
  // error text is read from SDL before that happens.
  auto impl = std::make_unique<Impl>();
  impl->driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // Without a display SDL falls back to drivers that show nothing.
  if ((impl->driver == "offscreen" || impl->driver == "dummy" || impl->driver == "evdev") && !(asked && *asked)) {
    error = "no display (only SDL's \"" + impl->driver + "\" video driver is available)";
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Nothing draws with a stencil, and without one a depth write or clear
  // need not keep its bits (a software renderer pays for that per pixel).
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as fingers, once

  // A negative coordinate asks for centring on that axis.
  int x = s.x < 0 ? SDL_WINDOWPOS_CENTERED : s.x, y = s.y < 0 ? SDL_WINDOWPOS_CENTERED : s.y;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  impl->window = SDL_CreateWindow(title.c_str(), x, y, std::max(320, s.width), std::max(240, s.height), flags);
  if (!impl->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(impl->window, 320, 240);
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  // Seeds the windowed size and place, which rememberPlacement() would not fill in for a window
  // that opens maximized.
  impl->remembered = s;
  impl->startCounter = SDL_GetPerformanceCounter();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) impl->openPad(i);
  auto w = std::unique_ptr<Window>(new Window(std::move(impl)));
  // Needs the context to be current, which SDL_GL_CreateContext has seen to.
  w->setVsync(s.vsync);
  w->impl_->remembered.frameCap = s.frameCap;
  if (s.fullscreen) w->setFullscreen(true);
  w->impl_->updateScreen();
  return w;
}

// Empties the whole queue on each call. With feedInput false, keys, pointer and pad values are
// dropped, but quitting, window changes, F11 and pads being plugged in or out are still handled.
Window::Events Window::pump(InputState& input, bool feedInput) {
  Events out;
  SDL_Event e;
  Impl& m = *impl_;
  input.setUnitsPerPixel(m.unitsPerPixel());  // a script's pointer too is in this window's pixels
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: out.quit = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          m.updateScreen();
          m.rememberPlacement();
          out.resized = true;
        } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
          m.rememberPlacement();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          // A later focus event overwrites an earlier one, so losing and regaining focus within
          // one call reports 1.
          out.focus = 1;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          out.focus = -1;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Held keys send repeated downs; only the first counts as a press.
        if (e.key.repeat) break;
        // Handled before the feedInput test, so it works in either mode. The key is also passed on
        // as Key::F11 when input is fed.
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11) setFullscreen(!fullscreen());
        if (auto k = keyOf(e.key.keysym.scancode); k && feedInput) input.keyEvent(*k, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_MOUSEMOTION:
        if (feedInput && e.motion.which != SDL_TOUCH_MOUSEID)
          input.pointerMove(m.toUi(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (feedInput && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.pointerEvent(e.type == SDL_MOUSEBUTTONDOWN,
                             m.toUi(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The first finger down is the primary pointer until it lifts.
        if (!feedInput) break;
        // Further fingers do not replace the tracked one, and the next line discards their events.
        if (e.type == SDL_FINGERDOWN && !m.fingerDown) m.finger = e.tfinger.fingerId, m.fingerDown = true;
        if (!m.fingerDown || e.tfinger.fingerId != m.finger) break;
        int w = 0, h = 0;
        SDL_GetWindowSize(m.window, &w, &h);
        // Finger positions arrive as fractions of the window, so 0.5 in a window 1280 wide is 640
        // before the change to UI units.
        Vec2 p = m.toUi(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
        if (e.type == SDL_FINGERMOTION) input.pointerMove(p);
        else input.pointerEvent(e.type == SDL_FINGERDOWN, p);
        if (e.type == SDL_FINGERUP) m.fingerDown = false;
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: m.openPad(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // Here the event's which is an instance id, matching the map's key, whereas in the added
        // event it is a device index.
        if (auto it = m.pads.find(e.cdevice.which); it != m.pads.end()) {
          SDL_GameControllerClose(it->second);
          m.pads.erase(it);
        }
        break;
      case SDL_CONTROLLERAXISMOTION: {
        if (!feedInput) break;
        switch (e.caxis.axis) {
          case SDL_CONTROLLER_AXIS_LEFTX: input.padAxis(PadAxis::LeftX, stickValue(e.caxis.value)); break;
          case SDL_CONTROLLER_AXIS_LEFTY: input.padAxis(PadAxis::LeftY, stickValue(e.caxis.value)); break;
          case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // Triggers share the sticks' dead zone, and the lower bound keeps them from ever going
            // negative.
            input.padAxis(PadAxis::TriggerLeft, std::max(0.0f, stickValue(e.caxis.value)));
            break;
          case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            input.padAxis(PadAxis::TriggerRight, std::max(0.0f, stickValue(e.caxis.value)));
            break;
          default: break;
        }
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (auto b = padButtonOf(e.cbutton.button); b && feedInput)
          input.padButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      default: break;
    }
  }
  return out;
}

void Window::swap() { SDL_GL_SwapWindow(impl_->window); }

// Drawable size in real pixels, for rendering. On a high-DPI display it can exceed the window size
// that the pointer code uses.
int Window::pixelWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// The placement must be saved before the switch, since rememberPlacement() ignores a full screen
// window. The desktop mode covers the screen without changing its resolution.
void Window::setFullscreen(bool on) {
  if (on) impl_->rememberPlacement();
  SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  impl_->updateScreen();
}

void Window::setVsync(bool on) {
  impl_->remembered.vsync = on;
  // Adaptive sync first (tears rather than stalls when a frame is late), then plain.
  impl_->vsync = on && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  if (!on) SDL_GL_SetSwapInterval(0);
}

bool Window::vsync() const { return impl_->vsync; }  // whether the driver took it

// Raises the size to at least 320 x 240. While full screen only the remembered values change and
// the window itself is left alone.
void Window::setSize(int width, int height) {
  impl_->remembered.width = std::max(320, width), impl_->remembered.height = std::max(240, height);
  impl_->remembered.maximized = false;
  if (fullscreen()) return;
  // A maximized window has to be restored first for the new size to take hold.
  SDL_RestoreWindow(impl_->window);
  SDL_SetWindowSize(impl_->window, impl_->remembered.width, impl_->remembered.height);
  impl_->updateScreen();
}

// Values are held to 0 through 1000: -5 is stored as 0 and 5000 as 1000.
void Window::setFrameCap(int framesPerSecond) { impl_->remembered.frameCap = std::clamp(framesPerSecond, 0, 1000); }

// Refreshes the placement first, then asks the window itself about full screen, because
// remembered.fullscreen still holds the value given to open().
WindowSettings Window::settings() const {
  impl_->rememberPlacement();
  WindowSettings s = impl_->remembered;
  s.fullscreen = fullscreen();
  return s;
}

double Window::seconds() const {
  // Subtracting the counters as integers before converting keeps the precision however large the
  // raw values are. At 1,000,000 ticks a second, 2,500,000 ticks give 2.5.
  return static_cast<double>(SDL_GetPerformanceCounter() - impl_->startCounter) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

const std::string& Window::driverName() const { return impl_->driver; }

// Blocks until the user dismisses the box, which is attached to this window.
void Window::showError(const std::string& title, const std::string& message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), impl_->window);
}

}  // namespace engine
