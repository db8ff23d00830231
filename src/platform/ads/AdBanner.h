#pragma once
// The view of the banner: a strip (TopLeft) or a box (TopLeftBox) in the top
// left corner, above the game's UI, showing a promoted game; a click opens
// its store page. The ad service builds it in the active scene.
//   AdBanner (picture)  Label
#include "engine/scene/Reflection.h"
#include "platform/ads/AdTypes.h"

namespace engine {
class Scene;
}

namespace platform {

class AdBanner : public engine::Component {
  TREKMOOR_REFLECT(AdBanner)
 public:
  static AdBanner* build(engine::Scene& scene, BannerSlot slot, int32_t promotion);
  BannerSlot slot() const { return slot_; }
  void OpenPromotion();

 private:
  BannerSlot slot_ = BannerSlot::TopLeft;
  int32_t promotion_ = 0;
};

}  // namespace platform
