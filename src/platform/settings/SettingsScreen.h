#pragma once
// The desktop settings screen, beside the game's own settings panel: window
// size or full screen, vsync, frame cap, graphics detail, the master, music and effects
// volumes, the ghost of the best run (on or off), and the keys and gamepad
// controls of every driving action, with a
// reset to the defaults and a way to the controls help. A binding button
// waits for the next key (or pad control); Escape cancels; a key another
// action uses is refused with a message. Everything is saved in the player's
// settings file at once. Built in code on its object (a root), hidden until
// Show; its buttons are scene objects a script can press:
//   Options/Panel/Window/Prev|Next, Vsync/Toggle, FrameCap/Prev|Next, Graphics/Prev|Next,
//   Master|Music|Effects/Down|Up, Ghost/Toggle, Bindings/ACTION/Keys|Pad, Reset,
//   Help, Close.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {
class Text;
class UiRect;
class KeyShortcut;
}  // namespace engine

namespace platform {

class ControlsHelp;

class SettingsScreen : public engine::Component {
  TREKMOOR_REFLECT(SettingsScreen)
 public:
  static constexpr float kVolumeStep = 0.1f;
  ControlsHelp* help = nullptr;  // the help screen the Help button shows

  void awake() override;
  void update() override;

  void Show();
  void Close();
  void CycleWindow(int32_t step);
  void CycleFrameCap(int32_t step);
  void CycleGraphics(int32_t step);
  void ToggleVsync();
  void ToggleGhost();
  void Volume(int32_t which);   // 2 * channel + 1 up, + 0 down; channels master, music, effects
  void RemapKey(int32_t action);
  void RemapPad(int32_t action);
  void ResetControls();
  void ShowHelp();

  // Reads the saved volumes into the engine's mix (the run does it at start).
  static void applySavedVolumes();

 private:
  struct Row {
    engine::Text* keys = nullptr;
    engine::Text* pad = nullptr;
  };
  void build();
  void refresh();
  void capture();
  void endCapture(const std::string& message);

  engine::GameObject* panel_ = nullptr;
  engine::GameObject* capturing_ = nullptr;  // shown while a binding waits: the keys go to it
  engine::KeyShortcut* closeKey_ = nullptr;
  engine::Text* window_ = nullptr;
  engine::Text* vsync_ = nullptr;
  engine::Text* frameCap_ = nullptr;
  engine::Text* graphics_ = nullptr;
  engine::Text* ghost_ = nullptr;
  engine::Text* message_ = nullptr;
  std::vector<engine::UiRect*> volumes_;  // the bars' fills, as wide as the volume
  std::vector<Row> rows_;
  std::optional<int32_t> keyFor_, padFor_;  // the action waiting for a binding
};

}  // namespace platform
