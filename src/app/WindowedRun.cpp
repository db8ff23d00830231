// The windowed game: a window with the 3D view and the UI, sound, and the
// keyboard, mouse, touch and gamepads. Played by a person, frames follow the
// real clock; with --script, the scenario runs in the window at its
// simulated pace (frames of 1/fps s, drawn as fast as they come) and the
// window's own input is ignored, so it does exactly what the headless run does.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/App.h"
#include "app/DataDir.h"
#include "app/RunSession.h"
#include "app/Scenario.h"
#include "app/WindowDisplay.h"
#include "app/WindowSettingsFile.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/RenderCache.h"
#include "engine/render/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/UiFonts.h"
#include "engine/runtime/UiPainter.h"
#include "engine/runtime/Window.h"
#include "engine/scene/Scene.h"
#include "platform/settings/GraphicsOption.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Reads the window options of the command line over the remembered settings.
bool applyOptions(const RunOptions& options, engine::WindowSettings& s, std::string& error) {
  auto get = [&](const char* name) {
    auto it = options.extra.find(name);
    return it == options.extra.end() ? std::string() : it->second;
  };
  auto onOff = [&](const char* name, bool& out) {
    std::string v = get(name);
    if (v.empty()) return true;
    if (v != "on" && v != "off") {
      error = std::string("--") + name + " takes on or off, not \"" + v + "\"";
      return false;
    }
    out = v == "on";
    return true;
  };
  if (std::string size = get("window"); !size.empty()) {
    int w = 0, h = 0;
    if (!WindowSettingsFile::parseSize(size, w, h, error)) return false;
    s.width = w, s.height = h, s.maximized = false;
  }
  if (std::string cap = get("frame-cap"); !cap.empty()) {
    char* end = nullptr;
    long v = std::strtol(cap.c_str(), &end, 10);
    if (*end || v < 0 || v > 1000) {
      error = "--frame-cap takes a number from 0 to 1000, not \"" + cap + "\"";
      return false;
    }
    s.frameCap = static_cast<int>(v);
  }
  return onOff("fullscreen", s.fullscreen) && onOff("vsync", s.vsync);
}

// The 3D view's detail: the command line's, else the player's saved choice
// (a scripted run keeps none: automatic).
bool graphicsOption(const RunOptions& options, bool scripted, platform::Graphics& out, std::string& error) {
  auto it = options.extra.find("graphics");
  if (it == options.extra.end() || it->second.empty()) {
    out = scripted ? platform::Graphics::Automatic : platform::GraphicsOption::saved();
    return true;
  }
  if (platform::GraphicsOption::parse(it->second, out)) return true;
  error = "--graphics takes automatic, full or light, not \"" + it->second + "\"";
  return false;
}

// Where each frame's figures go, for benchmarks.
class FrameStats {
 public:
  bool open(const std::string& target) {
    if (target.empty()) return true;
    if (target == "-") {
      out_ = &std::cout;
      return true;
    }
    file_.open(target, std::ios::trunc);
    out_ = &file_;
    return static_cast<bool>(file_);
  }
  // ms of the whole frame, ms outside GL, the 3D view's draw calls and
  // triangles, and the detail it was drawn with.
  void frame(double wholeMs, double cpuMs, const engine::GlRenderer& renderer) {
    if (!out_) return;
    const engine::GlRenderer::Stats& drawn = renderer.stats();
    *out_ << "frame " << wholeMs << ' ' << cpuMs << ' ' << drawn.drawCalls << ' ' << drawn.triangles << ' '
          << (renderer.detail() == engine::GlRenderer::Detail::Light ? "light" : "full") << std::endl;
  }

 private:
  std::ofstream file_;
  std::ostream* out_ = nullptr;
};

// The drawing of one window: the 3D view under the UI.
class Screen : public ScenarioDisplay {
 public:
  Screen(engine::Window& window, engine::GlRenderer& renderer, engine::UiPainter& painter, engine::Engine& engine,
         FrameStats& stats)
      : window_(window), renderer_(renderer), painter_(painter), engine_(engine), stats_(stats) {}

  // Draws the current state of the scene and shows it. `cpuSoFar`: ms of
  // this frame already spent (the engine's step).
  void draw(double cpuSoFar, Clock::time_point frameStart) {
    engine::Scene* scene = engine_.activeScene();
    if (!scene) return;
    double gameNow = engine_.clock().gameTime();
    auto delta = static_cast<float>(std::max(0.0, gameNow - lastGameTime_));
    lastGameTime_ = gameNow;
    int w = window_.pixelWidth(), h = window_.pixelHeight();
    Clock::time_point t0 = Clock::now();
    renderer_.prepare(*scene, w, h, delta);
    painter_.prepare(*scene, engine_.uiEvents(), engine_.input(), w, h, engine_.clock().realTime());
    double cpu = cpuSoFar + msSince(t0);
    renderer_.submit(painter_.cover());
    painter_.submit();
    window_.swap();
    stats_.frame(msSince(frameStart), cpu, renderer_);
  }

  // ScenarioDisplay: after each simulated frame.
  void frameDone() override {
    if (window_.pump(engine_.input(), false).quit) engine_.requestQuit();
    double engineMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count();
    draw(engineMs, frameStart_);
    frameStart_ = Clock::now();
  }

  bool screenshot(const std::string& file, std::string& error) override {
    engine::Scene* scene = engine_.activeScene();
    if (!scene) {
      error = "no scene to draw";
      return false;
    }
    // Draw the same moment again (nothing moves) and read it before showing it.
    int w = window_.pixelWidth(), h = window_.pixelHeight();
    renderer_.prepare(*scene, w, h, 0);
    painter_.prepare(*scene, engine_.uiEvents(), engine_.input(), w, h, engine_.clock().realTime());
    renderer_.submit(painter_.cover());
    painter_.submit();
    engine::Picture p = renderer_.capture(w, h);
    window_.swap();
    if (!p.savePng(file)) {
      error = "cannot write " + file;
      return false;
    }
    return true;
  }

  void restartFrameClock() { frameStart_ = Clock::now(); }

 private:
  engine::Window& window_;
  engine::GlRenderer& renderer_;
  engine::UiPainter& painter_;
  engine::Engine& engine_;
  FrameStats& stats_;
  double lastGameTime_ = 0;
  Clock::time_point frameStart_ = Clock::now();
};

// The names of every synthesised sound, rendered in the background at start.
std::vector<std::string> soundNames(engine::Engine& e) {
  std::vector<std::string> names;
  try {
    for (const auto& [name, entry] : e.assets().manifest("sound").asObject()) names.push_back(name);
  } catch (const engine::ContentError&) {
  }
  return names;
}

void startSound(engine::Engine& e) {
  std::string error;
  auto lookup = [&e](const std::string& name) -> const engine::Value* {
    try {
      return e.assets().manifest("sound").find(name);
    } catch (const engine::ContentError&) {
      return nullptr;
    }
  };
  auto audio = engine::SdlMixerAudio::open(e.content().root(), lookup, soundNames(e), error);
  if (!audio) {
    std::cerr << "trekmoor: no sound device (" << error << "): playing silently\n";
    return;
  }
  e.audio().setBackend(std::move(audio));
}

void play(RunSession& session, engine::Window& window, Screen& screen);

int runWindowed(const RunOptions& options) {
  bool scripted = !options.script.empty();
  Script script;
  std::string error;
  if (scripted && !loadScript(options.script, script, error)) {
    std::cerr << error << '\n';
    return 2;
  }
  // A scripted run starts from nothing, like a headless one: a fresh data
  // folder and the default window, remembered nowhere.
  std::string dataDir = options.dataDir.empty() && !scripted ? defaultDataDir() : options.dataDir;
  // The session first: the window's settings are in the player's settings file.
  // A scripted run takes the headless services too (the set clock, desktop
  // calls recorded), so it repeats the headless transcript.
  RunSession session(options, scripted);
  if (int code = session.open(dataDir); code >= 0) return code;
  std::string legacyPath = session.dataDir() + "/window.json";
  engine::WindowSettings settings;
  if (!scripted) {
    std::string warning;
    settings = WindowSettingsFile::remembered(legacyPath, warning);
    if (!warning.empty()) std::cerr << "trekmoor: " << warning << '\n';
  }
  platform::Graphics graphics = platform::Graphics::Automatic;
  if (!applyOptions(options, settings, error) || !graphicsOption(options, scripted, graphics, error)) {
    std::cerr << "trekmoor: " << error << '\n';
    return 2;
  }
  if (scripted) settings.vsync = false, settings.frameCap = 0, settings.x = settings.y = -1;
  FrameStats stats;
  if (!stats.open(options.extra.count("frame-stats") ? options.extra.at("frame-stats") : "")) {
    std::cerr << "trekmoor: cannot write the frame figures to " << options.extra.at("frame-stats") << '\n';
    return 2;
  }

  // What was rendered from recipes is kept for the next start, beside the saved progress.
  engine::RenderCache::setFolder(session.dataDir() + "/cache");
  std::unique_ptr<engine::UiFonts> fonts = engine::UiFonts::start();  // while the window opens
  std::unique_ptr<engine::Window> window = engine::Window::open(settings, "Trekmoor", error);
  if (!window) return -1;  // no display: the caller runs the demo
  std::unique_ptr<engine::GlRenderer> renderer = engine::GlRenderer::create(options.contentDir, error);
  std::unique_ptr<engine::UiPainter> painter = renderer ? engine::UiPainter::create(renderer->textures(), std::move(fonts), error) : nullptr;
  if (!painter) {
    std::cerr << "trekmoor: cannot draw in the window: " << error << '\n';
    return RunSession::kEnvironmentFault;
  }

  engine::Engine& e = session.engine();
  startSound(e);
  Screen screen(*window, *renderer, *painter, e, stats);
  platform::DisplayControl::install(std::make_unique<WindowDisplay>(*window, *renderer, graphics));

  int code = 0;
  if (scripted) {
    ScenarioRun run(e, options.fps);
    run.setDisplay(&screen);
    screen.restartFrameClock();
    code = session.runScript(script, run);
  } else {
    try {
      play(session, *window, screen);
    } catch (const engine::ContentError& err) {  // a scene that fails to load midway
      std::cerr << "trekmoor: " << err.message << '\n';
      window->showError("Trekmoor stopped", err.message);
      return 2;
    }
    WindowSettingsFile::remember(window->settings());
    code = session.finished();
  }
  platform::DisplayControl::install(nullptr);
  return code;
}

// The game in the window until the player closes it or quits.
void play(RunSession& session, engine::Window& window, Screen& screen) {
  engine::Engine& e = session.engine();
  session.startScene();
  Clock::time_point last = Clock::now();
  while (!e.quitRequested()) {
    Clock::time_point frameStart = Clock::now();
    engine::Window::Events events = window.pump(e.input(), true);
    if (events.quit) break;
    if (events.focus) e.post([&e, gained = events.focus > 0] { e.setFocus(gained); });
    double delta = std::chrono::duration<double>(frameStart - last).count();
    last = frameStart;
    e.frame(delta);
    if (e.quitRequested()) break;
    screen.draw(msSince(frameStart), frameStart);
    // Without vsync (or when the display is faster than the cap) wait out the frame.
    int cap = window.settings().frameCap;
    if (cap > 0) std::this_thread::sleep_until(frameStart + std::chrono::microseconds(1000000 / cap));
  }
}

}  // namespace

void registerWindowedRun() {
  auto& options = engine::Registry<ExtraOption>::global();
  options.add({"window", "Window size WIDTHxHEIGHT (remembered; headless: the size of the screen it simulates)", "", {}});
  options.add({"fullscreen", "Full screen: on or off (remembered; F11 switches)", "", {}});
  options.add({"vsync", "Wait for the display's refresh: on or off (remembered)", "", {}});
  options.add({"frame-cap", "At most this many frames a second, 0 for no cap (remembered)", "", {}});
  options.add({"graphics",
               "The 3D view's detail: automatic (light on a software GL driver), full or light "
               "(for this run; the settings screen's choice is remembered)",
               "",
               {}});
  options.add({"frame-stats",
               "Write each drawn frame's milliseconds (whole, outside GL), draws, triangles and detail to FILE, "
               "or - for standard output",
               "",
               {}});
  Windowed::runner() = runWindowed;
}

}  // namespace app
