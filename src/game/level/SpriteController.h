#pragma once
// The picture of the new-vehicle announcement and one announcement sprite per
// vehicle index. Its static instance is set when it starts and never looked
// up, so its object must be active from the scene's start.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Widgets.h"

namespace game {

class SpriteController : public engine::Component {
  TREKMOOR_REFLECT(SpriteController)
 public:
  engine::Image* img = nullptr;
  std::vector<engine::Sprite*> announce;

  static SpriteController* instance() { return instance_.get(); }
  void start() override { instance_ = this; }

 private:
  static inline engine::Handle<SpriteController> instance_;
};

}  // namespace game
