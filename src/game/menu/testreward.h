#pragma once
// The daily-reward calendar's button and its running total: every day the
// player claims adds the day's reward value to the text (the coin balance is
// not touched here).
#include <cstdint>

#include "engine/assets/Sprite.h"
#include "engine/scene/Reflection.h"

namespace engine {
class Text;
}

namespace game {

class testreward : public engine::Component {
  TREKMOOR_REFLECT(testreward)
 public:
  int32_t rewardvalue = 0;
  engine::Text* rewardtext = nullptr;

  void start() override;
  void showcalender();
  void CalenderButtonClicked(int32_t daynumber, int32_t rewardval, engine::Sprite* rewardsprite);
};

}  // namespace game
