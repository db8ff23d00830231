// Scenario commands of the window and the gamepad:
//   screenshot FILE          a PNG of the window as drawn (headless runs skip it)
//   pad BUTTON down|up       a, b, up, down, left, right, start
//   pad AXIS VALUE           leftx, lefty (-1..1), lt, rt (0..1)
#include <iostream>

#include "app/Scenario.h"
#include "engine/runtime/Engine.h"

namespace app {

namespace {

using Args = std::vector<Token>;

const ScenarioCommand kScreenshot{"screenshot", "FILE", [](const Args& a, std::string&) -> Action {
  if (a.size() != 1 || a[0].text.empty()) return {};
  std::string file = a[0].text;
  return [file](ScenarioRun& run) -> std::optional<std::string> {
    if (!run.display()) {
      // The flag is shared by all screenshot actions, so the notice appears once however many
      // lines ask for a picture. The step still succeeds, which lets the same script run without a
      // window.
      static bool told = false;
      if (!told) std::cerr << "trekmoor: screenshots need a window; this run has none and skips them\n";
      told = true;
      return std::nullopt;
    }
    std::string error;
    if (!run.display()->screenshot(file, error)) return "expected a screenshot in " + file + ", found " + error;
    return std::nullopt;
  };
}};

const ScenarioCommand kPad{"pad", "BUTTON down|up | AXIS VALUE", [](const Args& a, std::string& e) -> Action {
  if (a.size() != 2) return {};
  // Button names are tried first; a word that is no button goes on to the axes, and the error
  // comes only when both fail.
  if (auto button = engine::padButtonFromName(a[0].text)) {
    if (a[1].text != "down" && a[1].text != "up") return {};
    bool down = a[1].text == "down";
    engine::PadButton b = *button;
    return [b, down](ScenarioRun& run) -> std::optional<std::string> {
      run.engine().input().padButton(b, down);
      // One frame is run after the change, so the next script line finds the input already
      // processed. Nothing here releases the button: a "down" needs its own "up" line.
      run.runFrames(1);
      return std::nullopt;
    };
  }
  auto axis = engine::padAxisFromName(a[0].text);
  if (!axis) {
    e = "unknown pad button or axis \"" + a[0].text +
        "\" (buttons: a, b, up, down, left, right, start; axes: leftx, lefty, lt, rt)";
    return {};
  }
  Operand v;
  if (!parseOperand(a[1], v, e)) return {};
  bool trigger = *axis == engine::PadAxis::TriggerLeft || *axis == engine::PadAxis::TriggerRight;
  // The kind is tested before the number is read. The lower bound depends on the axis: -0.5 is
  // accepted for `leftx` but refused for `lt`.
  if (v.kind != Operand::Number || v.number > 1 || v.number < (trigger ? 0 : -1)) {
    e = trigger ? "a trigger reads 0 to 1" : "a stick reads -1 to 1";
    return {};
  }
  engine::PadAxis ax = *axis;
  auto value = static_cast<float>(v.number);
  return [ax, value](ScenarioRun& run) -> std::optional<std::string> {
    run.engine().input().padAxis(ax, value);
    run.runFrames(1);
    return std::nullopt;
  };
}};

}  // namespace

void registerWindowScenario() {
  auto& commands = engine::Registry<ScenarioCommand>::global();
  // Both words become available to scripts only once this has run.
  for (const ScenarioCommand* c : {&kScreenshot, &kPad}) commands.add(*c);
}

}  // namespace app
