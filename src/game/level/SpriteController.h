#pragma once
// The picture of the new-vehicle announcement and one announcement sprite per
// vehicle index. Its static instance is set when it starts and never looked
// up (SingletonRule::LatestStarted), so its object must be active from the
// scene's start.
#include <vector>

#include "engine/runtime/SceneSingleton.h"
#include "engine/ui/Widgets.h"

namespace game {

class SpriteController : public engine::Component,
                         public engine::SceneSingleton<SpriteController, engine::SingletonRule::LatestStarted> {
  TREKMOOR_REFLECT(SpriteController)
 public:
  engine::Image* img = nullptr;
  std::vector<engine::Sprite*> announce;

  void start() override { registerInstance(this); }
};

}  // namespace game
