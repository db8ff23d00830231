#include "game/level/UiObjectHandler.h"

TREKMOOR_REGISTER(game::UiObjectHandler, "UiObjectHandler", t) {
  using U = game::UiObjectHandler;
  t.field("gamePlayPanel", &U::gamePlayPanel);
  t.field("okBtnOPanel", &U::okBtnOPanel);
  t.field("pausePanel", &U::pausePanel);
  t.field("levelFailPanel", &U::levelFailPanel);
  t.field("levelWinPanel", &U::levelWinPanel);
  t.field("rateUsPanel", &U::rateUsPanel);
  t.field("timeUpPanel", &U::timeUpPanel);
  t.field("objectivePanel", &U::objectivePanel);
  t.field("AnnouncementPanel", &U::AnnouncementPanel);
  t.field("objectiveText", &U::objectiveText);
  t.field("coinCaptcherImage", &U::coinCaptcherImage);
  t.field("btnclicked", &U::btnclicked);
  t.field("typingSound", &U::typingSound);
  t.field("btnclip", &U::btnclip);
  t.field("vehiclesPrice", &U::vehiclesPrice);
}
