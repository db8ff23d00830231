/*
 * Reads the selected mode afresh on each enable and tests it against both ends of `names` before
 * indexing; an unset title is skipped.
 */
#include "game/garage/ModeNameTitle.h"

#include "engine/ui/Widgets.h"
#include "game/progress/PlayerPrefsHandler.h"

TREKMOOR_REGISTER(game::ModeNameTitle, "ModeNameTitle", t) {
  t.field("title", &game::ModeNameTitle::title);
  t.field("names", &game::ModeNameTitle::names);
}

namespace game {

void ModeNameTitle::onEnable() {
  int32_t mode = PlayerPrefsHandler::SelectedModeNumber();
  if (title && mode >= 0 && mode < static_cast<int32_t>(names.size())) title->setText(names[static_cast<size_t>(mode)]);
}

}  // namespace game
