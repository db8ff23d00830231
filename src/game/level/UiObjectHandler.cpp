/*
 * Lists for reflection the panels, texts, sounds and prices that the scene fills in, so a new
 * scene-set member needs its line here.
 */
#include "game/level/UiObjectHandler.h"

TREKMOOR_REGISTER(game::UiObjectHandler, "UiObjectHandler", t) {
  t.FIELD(gamePlayPanel);
  t.FIELD(okBtnOPanel);
  t.FIELD(pausePanel);
  t.FIELD(levelFailPanel);
  t.FIELD(levelWinPanel);
  t.FIELD(rateUsPanel);
  t.FIELD(timeUpPanel);
  t.FIELD(objectivePanel);
  t.FIELD(AnnouncementPanel);
  t.FIELD(objectiveText);
  t.FIELD(coinCaptcherImage);
  t.FIELD(btnclicked);
  t.FIELD(typingSound);
  t.FIELD(btnclip);
  t.FIELD(vehiclesPrice);
}
