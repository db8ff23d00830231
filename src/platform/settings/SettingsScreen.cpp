/*
 * Builds the settings panel in code and turns its button presses into changes of the display, the
 * volumes, the ghost and the control bindings. The widgets are made once and start hidden; Show
 * fills them through refresh, which rereads the live state, so the screen holds no second copy of
 * a setting that could go stale. A handler changes the live state first and refreshes after.
 * Rebinding spans frames: RemapKey or RemapPad marks one action as waiting, update runs capture
 * while a mark is set, and endCapture clears it and gives the keys back to the screen.
 */
#include "platform/settings/SettingsScreen.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/KeyFocusOff.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Widgets.h"
#include "platform/drive/DriveBindings.h"
#include "platform/settings/ControlsHelp.h"
#include "platform/settings/DisplayControl.h"
#include "platform/settings/GhostOption.h"
#include "platform/settings/GraphicsOption.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/ui/UiBuilder.h"

TREKMOOR_REGISTER(platform::SettingsScreen, "SettingsScreen", t) {
  using S = platform::SettingsScreen;
  t.field("help", &S::help);
  // Buttons name their handler by string, so each name here must match the one build passes to
  // UiBuilder::button, "CycleWindow" for instance.
  t.handler("Show", &S::Show);
  t.handler("Close", &S::Close);
  t.handler("CycleWindow", &S::CycleWindow);
  t.handler("CycleFrameCap", &S::CycleFrameCap);
  t.handler("CycleGraphics", &S::CycleGraphics);
  t.handler("ToggleVsync", &S::ToggleVsync);
  t.handler("ToggleGhost", &S::ToggleGhost);
  t.handler("Volume", &S::Volume);
  t.handler("RemapKey", &S::RemapKey);
  t.handler("RemapPad", &S::RemapPad);
  t.handler("ResetControls", &S::ResetControls);
  t.handler("ShowHelp", &S::ShowHelp);
}

namespace platform {

namespace {

constexpr int32_t kOrder = 950;  // over the game's canvases, under the help and the ads
const engine::Color kCell{0.22f, 0.26f, 0.3f, 1};
const engine::Color kLight{1, 1, 1, 1};
const engine::Color kGold{1, 0.84f, 0.3f, 1};
const engine::Color kDim{0.7f, 0.75f, 0.8f, 1};
const engine::Color kFill{0.35f, 0.75f, 0.4f, 1};

struct Size {
  int width, height;
};
// The window choices, then full screen.
constexpr Size kSizes[] = {{1024, 768}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}};
// 0 means no cap and sits last, so stepping on from 240 reaches it and one step more wraps to 30.
// refresh shows it as NONE.
constexpr int kCaps[] = {30, 60, 120, 144, 240, 0};
constexpr Graphics kGraphics[] = {Graphics::Automatic, Graphics::Full, Graphics::Light};
// Parallel to kGraphics: refresh uses one index for both, so a new level needs its label at the
// same place.
const char* const kGraphicsLabels[] = {"AUTOMATIC", "FULL", "LIGHT"};
// The left column's rows, top to bottom, this far apart.
constexpr float kFirstRow = -330, kRowStep = 80;
// Channel numbers 0, 1 and 2 index these names, and Volume appends them to "volume." to form the
// saved key. The keys read in applySavedVolumes must stay the same as these.
const char* const kChannels[] = {"master", "music", "effects"};
const char* const kChannelLabels[] = {"MASTER VOLUME", "MUSIC VOLUME", "EFFECTS VOLUME"};

engine::Button* smallButton(engine::GameObject& parent, const std::string& name, engine::Vec2 at, const char* label,
                            engine::Component& target, const std::string& handler, int32_t arg) {
  engine::GameObject* o = UiBuilder::centred(parent, name, at, {90, 70});
  UiBuilder::image(*o, kCell);
  UiBuilder::text(*UiBuilder::centred(*o, "Label", {0, 0}, {90, 70}), label, 40, kLight);
  return UiBuilder::button(*o, target, handler, arg);
}

// The row's centre lies 360 left of the box's and it is 720 wide, so it covers the left half, from
// -720 to 0. The bindings take the right half.
engine::GameObject* row(engine::GameObject& box, const std::string& name, float y, const char* label) {
  engine::GameObject* r = UiBuilder::centred(box, name, {-360, y}, {720, 70});
  UiBuilder::text(*UiBuilder::centred(*r, "Label", {-150, 0}, {420, 60}), label, 32, kDim)->setAlign(engine::Text::Align::Left);
  return r;
}

// A row of choices stepped through with < and >, and its value's text.
engine::Text* choiceRow(engine::GameObject& box, const std::string& name, float y, const char* label,
                        engine::Component& target, const std::string& handler) {
  engine::GameObject* r = row(box, name, y, label);
  // Both arrows share one handler and differ only in the argument, -1 or 1. The 90 wide buttons at
  // 40 and 360 meet the 230 wide value between them at 85 and 315.
  smallButton(*r, "Prev", {40, 0}, "<", target, handler, -1);
  engine::Text* value = UiBuilder::text(*UiBuilder::centred(*r, "Value", {200, 0}, {230, 60}), "", 32, kLight);
  smallButton(*r, "Next", {360, 0}, ">", target, handler, 1);
  return value;
}

// The choice after (or, for a negative step, before) `current`, round the
// list; from the one at `fallback` when `current` is not in it.
template <typename T, size_t N>
T stepped(const T (&choices)[N], T current, int32_t step, size_t fallback) {
  // A current value outside the list counts as standing at fallback. With kCaps and fallback 2, a
  // cap of 75 is treated as 120, so the next is 144 and the previous 60.
  size_t at = fallback;
  for (size_t i = 0; i < N; ++i)
    if (choices[i] == current) at = i;
  // Going back adds N - 1 instead of subtracting 1, because the unsigned index would wrap below
  // zero. With six caps, back from index 0 gives (0 + 5) % 6 = 5, the last one.
  return choices[(at + (step < 0 ? N - 1 : 1)) % N];
}

// The same channel order as kChannels: 0 master, 1 music, anything else effects.
float volumeOf(const engine::AudioSystem::Mix& m, int channel) {
  return channel == 0 ? m.master : channel == 1 ? m.music : m.effects;
}

}  // namespace

void SettingsScreen::applySavedVolumes() {
  engine::AudioSystem::Mix m;
  // A volume that was never saved reads as 1, full loudness.
  m.master = static_cast<float>(PlayerSettings::getNumber("volume.master", 1));
  m.music = static_cast<float>(PlayerSettings::getNumber("volume.music", 1));
  m.effects = static_cast<float>(PlayerSettings::getNumber("volume.effects", 1));
  engine::Engine::current().audio().setMix(m);
}

void SettingsScreen::awake() { build(); }

void SettingsScreen::build() {
  engine::GameObject& root = gameObject();
  engine::GameObject* box = UiBuilder::dialog(root, kOrder, {0, 60}, {1760, 940}, "SETTINGS", panel_);  // below the banner

  // Left: the display and the volumes.
  auto rowY = [](int n) { return kFirstRow + kRowStep * static_cast<float>(n); };
  window_ = choiceRow(*box, "Window", rowY(0), "WINDOW", *this, "CycleWindow");
  engine::GameObject* v = row(*box, "Vsync", rowY(1), "VSYNC");
  engine::GameObject* toggle = UiBuilder::centred(*v, "Toggle", {200, 0}, {230, 70});
  UiBuilder::image(*toggle, kCell);
  UiBuilder::button(*toggle, *this, "ToggleVsync");
  vsync_ = UiBuilder::text(*UiBuilder::centred(*toggle, "Label", {0, 0}, {230, 70}), "", 32, kLight);
  frameCap_ = choiceRow(*box, "FrameCap", rowY(2), "FRAME CAP", *this, "CycleFrameCap");
  graphics_ = choiceRow(*box, "Graphics", rowY(3), "GRAPHICS", *this, "CycleGraphics");
  const char* names[] = {"Master", "Music", "Effects"};
  for (int c = 0; c < 3; ++c) {
    engine::GameObject* r = row(*box, names[c], rowY(4 + c), kChannelLabels[c]);
    // The argument packs channel and direction for Volume: 2 * c lowers, 2 * c + 1 raises, so
    // music gets 2 and 3.
    smallButton(*r, "Down", {40, 0}, "-", *this, "Volume", 2 * c);
    engine::GameObject* bar = UiBuilder::centred(*r, "Bar", {200, 0}, {200, 24});
    UiBuilder::image(*bar, kCell)->raycastTarget = false;
    // The fill is anchored to the bar by fractions of its size, so refresh sets the volume by
    // moving only the right anchor.
    engine::GameObject* fill = UiBuilder::box(*bar, "Fill", {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    UiBuilder::image(*fill, kFill)->raycastTarget = false;
    // Pushed in channel order, since refresh takes the index in volumes_ as the channel number.
    volumes_.push_back(fill->getComponent<engine::UiRect>());
    smallButton(*r, "Up", {360, 0}, "+", *this, "Volume", 2 * c + 1);
  }
  engine::GameObject* g = row(*box, "Ghost", rowY(7), "GHOST OF BEST RUN");
  engine::GameObject* ghostToggle = UiBuilder::centred(*g, "Toggle", {200, 0}, {230, 70});
  UiBuilder::image(*ghostToggle, kCell);
  UiBuilder::button(*ghostToggle, *this, "ToggleGhost");
  ghost_ = UiBuilder::text(*UiBuilder::centred(*ghostToggle, "Label", {0, 0}, {230, 70}), "", 32, kLight);

  // Right: the driving actions' keys and pad controls.
  engine::GameObject* bindings = UiBuilder::centred(*box, "Bindings", {440, 20}, {800, 720});
  UiBuilder::text(*UiBuilder::centred(*bindings, "KeysHead", {60, -340}, {300, 50}), "KEYBOARD", 30, kDim);
  UiBuilder::text(*UiBuilder::centred(*bindings, "PadHead", {300, -340}, {200, 50}), "GAMEPAD", 30, kDim);
  const auto& actions = DriveBindings::actions();
  // One row for each driving action. Its index is the argument of both buttons and the place in
  // rows_, so the three must keep the order of DriveBindings::actions().
  for (size_t i = 0; i < actions.size(); ++i) {
    float y = -280 + static_cast<float>(i) * 68;
    engine::GameObject* r = UiBuilder::centred(*bindings, actions[i].name, {0, y}, {800, 60});
    UiBuilder::text(*UiBuilder::centred(*r, "Action", {-250, 0}, {300, 56}), actions[i].label, 30, kLight)
        ->setAlign(engine::Text::Align::Left);
    engine::GameObject* k = UiBuilder::centred(*r, "Keys", {60, 0}, {300, 56});
    UiBuilder::image(*k, kCell);
    UiBuilder::button(*k, *this, "RemapKey", static_cast<int32_t>(i));
    engine::GameObject* p = UiBuilder::centred(*r, "Pad", {300, 0}, {200, 56});
    UiBuilder::image(*p, kCell);
    UiBuilder::button(*p, *this, "RemapPad", static_cast<int32_t>(i));
    // The labels start empty; refresh writes the current binding or the prompt into them.
    rows_.push_back({UiBuilder::text(*UiBuilder::centred(*k, "Label", {0, 0}, {300, 56}), "", 28, kGold),
                     UiBuilder::text(*UiBuilder::centred(*p, "Label", {0, 0}, {200, 56}), "", 28, kGold)});
  }

  message_ = UiBuilder::text(*UiBuilder::centred(*box, "Message", {0, 320}, {1600, 56}), "", 32, kGold);
  struct Foot {
    const char* name;
    const char* label;
    const char* handler;
    float x;
  };
  for (const Foot& f : {Foot{"Reset", "RESET CONTROLS", "ResetControls", -520}, Foot{"Help", "HELP", "ShowHelp", 0},
                        Foot{"Close", "CLOSE", "Close", 520}}) {
    engine::GameObject* o = UiBuilder::centred(*box, f.name, {f.x, 400}, {380, 90});
    UiBuilder::image(*o, kCell);
    UiBuilder::button(*o, *this, f.handler);
    UiBuilder::text(*UiBuilder::centred(*o, "Label", {0, 0}, {380, 90}), f.label, 36, kLight);
    // Compared as std::string, so that the text decides and not the address of the literal. Only
    // this button gets the "back" shortcut, which RemapKey and RemapPad switch off while they
    // wait.
    if (std::string(f.name) == "Close") {
      closeKey_ = o->addComponent<engine::KeyShortcut>();
      closeKey_->actions = {"back"};
    }
  }
  // While a binding waits, the keys are for it: no focus, no shortcut.
  capturing_ = scene().createObject("Capturing", &box->transform());
  capturing_->addComponent<engine::KeyFocusOff>();
  // Active only from RemapKey or RemapPad until endCapture.
  capturing_->setActive(false);
  panel_->setActive(false);
}

void SettingsScreen::refresh() {
  // Read back from DisplayControl and not passed in by the handlers, so the labels show the mode
  // it reports, even if that differs from the one asked for.
  DisplayMode m = DisplayControl::current().mode();
  window_->setText(m.fullscreen ? "FULL SCREEN" : std::to_string(m.width) + " x " + std::to_string(m.height));
  vsync_->setText(m.vsync ? "ON" : "OFF");
  ghost_->setText(GhostOption::shown() ? "ON" : "OFF");
  frameCap_->setText(m.frameCap > 0 ? std::to_string(m.frameCap) + " FPS" : "NONE");
  for (size_t i = 0; i < std::size(kGraphics); ++i)
    if (kGraphics[i] == m.graphics) graphics_->setText(kGraphicsLabels[i]);
  const engine::AudioSystem::Mix& mix = engine::Engine::current().audio().mix();
  // The right anchor is the volume itself: 0.8 fills 160 of the bar's 200 units.
  for (size_t c = 0; c < volumes_.size(); ++c) volumes_[c]->anchorMax.x = volumeOf(mix, static_cast<int>(c));
  const engine::InputBindings& b = engine::Engine::current().bindings();
  const auto& actions = DriveBindings::actions();
  for (size_t i = 0; i < actions.size(); ++i) {
    // An action without a binding is shown through this empty one, so a null find result is never
    // dereferenced.
    engine::ActionBinding none;
    const engine::ActionBinding* a = b.find(actions[i].name);
    // An empty optional equals no index, so the prompt appears only in the row that waits, and
    // only in its key or pad column.
    rows_[i].keys->setText(keyFor_ == static_cast<int32_t>(i) ? "PRESS A KEY" : DriveBindings::keysText(a ? *a : none));
    rows_[i].pad->setText(padFor_ == static_cast<int32_t>(i) ? "PRESS" : DriveBindings::padText(a ? *a : none));
  }
}

void SettingsScreen::Show() {
  // Clears the message of the last visit before the panel is seen.
  message_->setText("");
  refresh();
  panel_->setActive(true);
}

void SettingsScreen::Close() {
  // Ends a waiting capture before hiding. update looks only at the waiting marks and not at the
  // panel, so a key pressed later would otherwise still be bound.
  endCapture("");
  panel_->setActive(false);
}

void SettingsScreen::CycleWindow(int32_t step) {
  DisplayMode m = DisplayControl::current().mode();
  constexpr int count = static_cast<int>(std::size(kSizes));
  // Choices 0 to 4 are the sizes and 5 is full screen, which kSizes does not hold.
  int at = count;  // full screen is the last choice
  if (!m.fullscreen) {
    // A window of a size not in the list counts as the first choice: next gives 1280 x 720,
    // previous full screen.
    at = 0;
    for (int i = 0; i < count; ++i)
      if (kSizes[i].width == m.width && kSizes[i].height == m.height) at = i;
  }
  // Six choices in a ring: from full screen, (5 + 1) % 6 = 0 gives 1024 x 768, and back from there
  // (0 + 5) % 6 = 5 gives full screen again.
  at = (at + (step < 0 ? count : 1)) % (count + 1);
  m.fullscreen = at == count;
  // Going to full screen leaves the width and height in the mode as they were.
  if (!m.fullscreen) m.width = kSizes[at].width, m.height = kSizes[at].height;
  DisplayControl::current().apply(m);
  refresh();
}

void SettingsScreen::CycleFrameCap(int32_t step) {
  DisplayMode m = DisplayControl::current().mode();
  // Only this field of the current mode changes, so applying the whole mode keeps the others. A
  // cap not in the list steps from index 2, which is 120.
  m.frameCap = stepped(kCaps, m.frameCap, step, 2);
  DisplayControl::current().apply(m);
  refresh();
}

void SettingsScreen::CycleGraphics(int32_t step) {
  DisplayMode m = DisplayControl::current().mode();
  m.graphics = stepped(kGraphics, m.graphics, step, 0);
  DisplayControl::current().apply(m);
  // The choice also goes to GraphicsOption, a step the window, frame cap and vsync handlers do not
  // have.
  GraphicsOption::save(m.graphics);
  refresh();
}

void SettingsScreen::ToggleVsync() {
  DisplayMode m = DisplayControl::current().mode();
  m.vsync = !m.vsync;
  DisplayControl::current().apply(m);
  refresh();
}

void SettingsScreen::ToggleGhost() {
  GhostOption::setShown(!GhostOption::shown());
  refresh();
}

void SettingsScreen::Volume(int32_t which) {
  int channel = which / 2;
  // Keeps channel within kChannels, which is indexed below.
  if (channel < 0 || channel > 2) return;
  engine::AudioSystem& audio = engine::Engine::current().audio();
  engine::AudioSystem::Mix m = audio.mix();
  // Points into the local copy m, so nothing is heard until setMix. The step is then rounded to
  // whole tenths, which keeps repeated steps from drifting, and clamped to 0 to 1.
  float* v = channel == 0 ? &m.master : channel == 1 ? &m.music : &m.effects;
  *v = std::clamp(std::round((*v + (which % 2 ? kVolumeStep : -kVolumeStep)) * 10) / 10, 0.0f, 1.0f);
  audio.setMix(m);
  // Rounded again as a double: the float 0.8 widens to about 0.80000001, and this brings it back
  // to 0.8 for the settings file.
  PlayerSettings::setNumber(std::string("volume.") + kChannels[channel], std::round(static_cast<double>(*v) * 10) / 10);
  refresh();
}

void SettingsScreen::RemapKey(int32_t action) {
  // capture indexes the actions with this number unchecked, so an index out of range must never be
  // stored.
  if (action < 0 || action >= static_cast<int32_t>(DriveBindings::actions().size())) return;
  // At most one of the two marks is set; pressing another binding button moves the wait to that
  // one.
  keyFor_ = action, padFor_.reset();
  message_->setText(std::string("PRESS A KEY FOR ") + DriveBindings::actions()[static_cast<size_t>(action)].label +
                    " (ESCAPE CANCELS)");
  capturing_->setActive(true);
  // Escape cancels the wait in capture, so the Close shortcut must not react to keys meanwhile.
  // endCapture enables it again.
  closeKey_->setEnabled(false);
  refresh();
}

void SettingsScreen::RemapPad(int32_t action) {
  if (action < 0 || action >= static_cast<int32_t>(DriveBindings::actions().size())) return;
  padFor_ = action, keyFor_.reset();
  message_->setText(std::string("PRESS A GAMEPAD BUTTON, TRIGGER OR STICK FOR ") +
                    DriveBindings::actions()[static_cast<size_t>(action)].label + " (ESCAPE OR B CANCELS)");
  capturing_->setActive(true);
  closeKey_->setEnabled(false);
  refresh();
}

void SettingsScreen::ResetControls() {
  // The wait ends first, so the refresh below shows the restored bindings and not a prompt.
  endCapture("CONTROLS BACK TO THEIR DEFAULTS");
  engine::InputBindings& b = engine::Engine::current().bindings();
  DriveBindings::installDefaults(b);
  PlayerSettings::saveBindings(b);
  refresh();
}

void SettingsScreen::ShowHelp() {
  // Without this, a key pressed in the help screen could be bound to the waiting action.
  endCapture("");
  if (help) help->Show();
}

void SettingsScreen::endCapture(const std::string& message) {
  keyFor_.reset(), padFor_.reset();
  // The checks let this run before build has made the objects.
  if (capturing_) capturing_->setActive(false);
  if (closeKey_) closeKey_->setEnabled(true);
  if (message_) message_->setText(message);
}

void SettingsScreen::update() {
  if (keyFor_ || padFor_) capture();
}

// The first key (or pad control) that goes down binds the waiting action.
void SettingsScreen::capture() {
  engine::Engine& e = engine::Engine::current();
  const engine::InputState& in = e.input();
  engine::InputBindings& b = e.bindings();
  // Tested before any binding, so Escape itself can never be bound, and it cancels a wait for the
  // pad as well.
  if (in.keyDown(engine::Key::Escape)) {  // the pad's B and Start press it too
    endCapture("");
    refresh();
    return;
  }
  const auto& actions = DriveBindings::actions();
  if (keyFor_) {
    const DriveAction& a = actions[static_cast<size_t>(*keyFor_)];
    // Keys are tried in enum order, so of two going down in the same frame the lower one is taken.
    for (int i = 0; i < static_cast<int>(engine::Key::Count); ++i) {
      auto k = static_cast<engine::Key>(i);
      if (!in.keyDown(k)) continue;
      std::string user = DriveBindings::conflict(b, a.name, k);
      if (!user.empty()) {
        std::string label;
        for (const DriveAction& other : actions)
          if (user == other.name) label = other.label;
        // A refused key also ends the wait; the player has to press the binding button again to
        // try another.
        endCapture(DriveBindings::keysText({{k}, {}}) + " IS ALREADY " + label + ": NOT CHANGED");
      } else {
        // Starts from a copy of the present binding, so the pad controls survive. The key list is
        // replaced whole: an action on "up w" that is given one new key loses both old ones.
        engine::ActionBinding changed = b.find(a.name) ? *b.find(a.name) : engine::ActionBinding{};
        changed.keys = {k};
        b.set(a.name, changed);
        PlayerSettings::saveBindings(b);
        endCapture(std::string(a.label) + ": " + DriveBindings::keysText(changed));
      }
      refresh();
      return;
    }
    // While a key is awaited, the pad controls below are not looked at.
    return;
  }
  // update calls capture only with a mark set, and the key case has returned above, so padFor_
  // holds a value here.
  const DriveAction& a = actions[static_cast<size_t>(*padFor_)];
  std::optional<engine::PadControl> pressed;
  for (int i = 0; i < static_cast<int>(engine::PadButton::Count) && !pressed; ++i)
    if (in.padButtonDown(static_cast<engine::PadButton>(i))) pressed = engine::PadControl::button(static_cast<engine::PadButton>(i));
  // Sticks and triggers are tried only if no button went down; a button wins over an axis in the
  // same frame.
  for (int i = 0; i < static_cast<int>(engine::PadAxis::Count) && !pressed; ++i) {
    float v = in.axis(static_cast<engine::PadAxis>(i));
    // The axis must be pushed past 0.6 of its travel, so slight drift binds nothing. The sign is
    // part of the binding: -0.7 gives direction -1. This tests the position and not a change, so
    // an axis already held counts at once.
    if (std::fabs(v) > 0.6f) pressed = engine::PadControl::axisOf(static_cast<engine::PadAxis>(i), v < 0 ? -1 : 1);
  }
  if (!pressed) return;
  std::string user = DriveBindings::conflict(b, a.name, *pressed);
  if (!user.empty()) {
    std::string label;
    for (const DriveAction& other : actions)
      if (user == other.name) label = other.label;
    endCapture(DriveBindings::padText({{}, {*pressed}}) + " IS ALREADY " + label + ": NOT CHANGED");
  } else {
    engine::ActionBinding changed = b.find(a.name) ? *b.find(a.name) : engine::ActionBinding{};
    // The mirror of the key case: the pad list is replaced by this one control and the keys stay.
    changed.pad = {*pressed};
    b.set(a.name, changed);
    PlayerSettings::saveBindings(b);
    endCapture(std::string(a.label) + ": " + DriveBindings::padText(changed));
  }
  refresh();
}

}  // namespace platform
