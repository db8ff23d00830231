/*
 * Flips one named HUD option and redraws its button from HudOptions. No copy of the state is kept
 * here, so enabling the panel again picks up a change made elsewhere.
 */
#include "game/menu/HudOptionToggle.h"

#include "engine/ui/Widgets.h"
#include "game/level/HudOptions.h"

TREKMOOR_REGISTER(game::HudOptionToggle, "HudOptionToggle", t) {
  using H = game::HudOptionToggle;
  t.field("option", &H::option);
  t.field("title", &H::title);
  t.field("label", &H::label);
  t.field("image", &H::image);
  t.field("onSprite", &H::onSprite);
  t.field("offSprite", &H::offSprite);
  t.handler("Toggle", &H::Toggle);
}

namespace game {

void HudOptionToggle::onEnable() {
  show();
}

void HudOptionToggle::Toggle() {
  HudOptions::setShown(option, !HudOptions::shown(option));
  show();
}

void HudOptionToggle::show() {
  bool on = HudOptions::shown(option);
  if (label) label->setText(title + (on ? " ON" : " OFF"));
  // Both sprites are needed before the picture is touched; with only one set, the image keeps what
  // it has and the label alone tells the state.
  if (image && onSprite && offSprite) image->setSprite(on ? onSprite : offSprite);
}

}  // namespace game
