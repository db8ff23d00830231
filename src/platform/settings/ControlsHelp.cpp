/*
 * Builds a dialog with one row per driving action and fills in the key and pad texts separately,
 * each time it is shown. The rows are made once in awake, in the order of the driving actions, and
 * the two text lists keep that order, so an index means the same action in all three. Showing and
 * closing only switch the panel on and off.
 */
#include "platform/settings/ControlsHelp.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Widgets.h"
#include "platform/drive/DriveBindings.h"
#include "platform/ui/UiBuilder.h"

TREKMOOR_REGISTER(platform::ControlsHelp, "ControlsHelp", t) {
  // Screens and buttons reach these by name; the close button below relies on "Close" being
  // registered.
  t.handler("Show", &platform::ControlsHelp::Show);
  t.handler("Close", &platform::ControlsHelp::Close);
}

namespace platform {

namespace {
constexpr int32_t kOrder = 960;  // over the settings screen, under the ads
const engine::Color kCell{0.22f, 0.26f, 0.3f, 1};
const engine::Color kLight{1, 1, 1, 1};
const engine::Color kGold{1, 0.84f, 0.3f, 1};
const engine::Color kDim{0.7f, 0.75f, 0.8f, 1};
constexpr float kRowHeight = 62;
}  // namespace

void ControlsHelp::awake() {
  engine::GameObject& root = gameObject();
  engine::GameObject* box = UiBuilder::dialog(root, kOrder, {0, 0}, {1300, 940}, "CONTROLS", panel_);
  UiBuilder::text(*UiBuilder::centred(*box, "KeyboardHead", {60, -340}, {380, 50}), "KEYBOARD", 34, kDim);
  UiBuilder::text(*UiBuilder::centred(*box, "PadHead", {420, -340}, {300, 50}), "GAMEPAD", 34, kDim);
  const auto& actions = DriveBindings::actions();
  for (size_t i = 0; i < actions.size(); ++i) {
    // Rows lie 62 apart and are 54 high, which leaves a gap of 8: the first at -275, the second at
    // -213. Nine fit, the last at 221; a tenth at 283 would run into the menu line at 320.
    float y = -275 + static_cast<float>(i) * kRowHeight;
    engine::GameObject* row = UiBuilder::centred(*box, actions[i].name, {0, y}, {1200, kRowHeight - 8});
    UiBuilder::image(*row, kCell)->raycastTarget = false;
    UiBuilder::text(*UiBuilder::centred(*row, "Action", {-390, 0}, {400, 50}), actions[i].label, 32, kLight);
    // Left blank here, as the bindings can change before the panel is opened; refresh sets the
    // text.
    keys_.push_back(UiBuilder::text(*UiBuilder::centred(*row, "Keys", {60, 0}, {380, 50}), "", 32, kGold));
    pad_.push_back(UiBuilder::text(*UiBuilder::centred(*row, "Pad", {420, 0}, {300, 50}), "", 32, kGold));
  }
  UiBuilder::text(*UiBuilder::centred(*box, "Menus", {0, 320}, {1200, 90}),
                  "MENUS: ARROWS OR D-PAD MOVE, RETURN / SPACE / A PRESS, ESCAPE / B GO BACK", 28, kDim);
  engine::GameObject* close = UiBuilder::centred(*box, "Close", {0, 405}, {300, 90});
  UiBuilder::image(*close, kCell);
  UiBuilder::button(*close, *this, "Close");
  // Both the back and the confirm action close the panel, so it can be left without a pointer.
  close->addComponent<engine::KeyShortcut>()->actions = {"back", "confirm"};
  UiBuilder::text(*UiBuilder::centred(*close, "Label", {0, 0}, {300, 90}), "CLOSE", 40, kLight);
  // Hidden last, once the whole panel is built.
  panel_->setActive(false);
}

void ControlsHelp::refresh() {
  const engine::InputBindings& b = engine::Engine::current().bindings();
  const auto& actions = DriveBindings::actions();
  // The second bound covers a call before awake, when no row exists yet.
  for (size_t i = 0; i < actions.size() && i < keys_.size(); ++i) {
    // An action with no binding is shown through an empty one, so its row does not keep an older
    // text.
    engine::ActionBinding none;
    const engine::ActionBinding* a = b.find(actions[i].name);
    keys_[i]->setText(DriveBindings::keysText(a ? *a : none));
    pad_[i]->setText(DriveBindings::padText(a ? *a : none));
  }
}

void ControlsHelp::Show() {
  refresh();
  if (panel_) panel_->setActive(true);
}

void ControlsHelp::Close() {
  if (panel_) panel_->setActive(false);
}

// Also false while a parent of the panel is inactive, even if the panel itself is switched on.
bool ControlsHelp::showing() const { return panel_ && panel_->activeInHierarchy(); }

}  // namespace platform
