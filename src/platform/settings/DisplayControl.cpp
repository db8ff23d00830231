#include "platform/settings/DisplayControl.h"

#include "engine/runtime/Engine.h"
#include "platform/settings/GraphicsOption.h"

namespace platform {

namespace {

// Without a window: keeps the mode and records each change. Its detail is
// the player's saved choice, as a window would draw with.
class KeptDisplay : public DisplayControl {
 public:
  DisplayMode mode() const override {
    DisplayMode m = mode_;
    m.graphics = GraphicsOption::saved();
    return m;
  }
  void apply(const DisplayMode& m) override {
    mode_ = m;
    if (engine::Engine* e = engine::Engine::currentOrNull())
      e->transcript().record("display", {{"width", m.width},
                                         {"height", m.height},
                                         {"fullscreen", m.fullscreen},
                                         {"vsync", m.vsync},
                                         {"frameCap", m.frameCap},
                                         {"graphics", GraphicsOption::name(m.graphics)}});
  }

 private:
  DisplayMode mode_;
};

std::unique_ptr<DisplayControl>& installed() {
  static std::unique_ptr<DisplayControl> c = std::make_unique<KeptDisplay>();
  return c;
}

}  // namespace

DisplayControl& DisplayControl::current() { return *installed(); }

void DisplayControl::install(std::unique_ptr<DisplayControl> control) {
  installed() = control ? std::move(control) : std::make_unique<KeptDisplay>();
}

}  // namespace platform
