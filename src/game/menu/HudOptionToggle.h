#pragma once
// A settings button that turns one of the driving HUD's own gauges on or off
// (HudOptions): its label reads the gauge's name and ON or OFF, and its
// picture is `onSprite` or `offSprite`.
#include <string>

#include "engine/scene/Reflection.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class HudOptionToggle : public engine::Component {
  TREKMOOR_REFLECT(HudOptionToggle)
 public:
  std::string option;  // a name of HudOptions
  std::string title;   // the label's words before ON / OFF
  engine::Text* label = nullptr;
  engine::Image* image = nullptr;
  engine::Sprite* onSprite = nullptr;
  engine::Sprite* offSprite = nullptr;

  void onEnable() override;
  void Toggle();

 private:
  void show();
};

}  // namespace game
