#include "game/course/cutsceneprops.h"

#include "game/progress/PlayerPrefsHandler.h"

TREKMOOR_REGISTER(game::cutsceneprops, "cutsceneprops", t) {
  t.FIELD(cutsceneProp);
  t.FIELD(cutscenecars);
}

namespace game {

namespace {

// A saved index the scene has no entry for (a level or vehicle added later)
// shows nothing rather than reaching past the list.
void switchOn(const std::vector<engine::GameObject*>& list, int32_t index) {
  if (index >= 0 && index < static_cast<int32_t>(list.size()) && list[index]) list[index]->setActive(true);
}

}  // namespace

void cutsceneprops::start() {
  switchOn(cutsceneProp, PlayerPrefsHandler::SelectedLevelWRTModeNo());
  switchOn(cutscenecars, PlayerPrefsHandler::VehicleSelected());
}

}  // namespace game
