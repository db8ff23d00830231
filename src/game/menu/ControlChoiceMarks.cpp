/*
 * Shows the mark whose index equals the current input mode's numeric value and hides the others,
 * reading the mode again on every update so that no change has to be announced.
 */
#include "game/menu/ControlChoiceMarks.h"

#include "game/common/SceneRefs.h"
#include "platform/drive/DriveSettings.h"

TREKMOOR_REGISTER(game::ControlChoiceMarks, "ControlChoiceMarks", t) {
  t.FIELD(marks);
}

namespace game {

void ControlChoiceMarks::onEnable() {
  refresh();
}

void ControlChoiceMarks::update() {
  refresh();
}

void ControlChoiceMarks::refresh() {
  // A mode value beyond the list matches no index and leaves all marks hidden.
  auto chosen = static_cast<size_t>(platform::mobileInputMode());
  for (size_t i = 0; i < marks.size(); ++i) setShown(marks[i], i == chosen);
}

}  // namespace game
