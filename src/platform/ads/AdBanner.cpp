#include "platform/ads/AdBanner.h"

#include "engine/scene/Scene.h"
#include "platform/ads/AdService.h"
#include "platform/ui/UiBuilder.h"

TREKMOOR_REGISTER(platform::AdBanner, "AdBanner", t) {
  t.readOnly("promotion", &platform::AdBanner::promotion_);
  t.handler("OpenPromotion", &platform::AdBanner::OpenPromotion);
}

namespace platform {

namespace {
constexpr int32_t kBannerOrder = 1000;
const engine::Color kLight{1, 1, 1, 1};
}  // namespace

AdBanner* AdBanner::build(engine::Scene& scene, BannerSlot slot, int32_t promotion) {
  engine::GameObject* root = UiBuilder::canvas(scene, "AdBanner", kBannerOrder);
  auto* rect = root->getComponent<engine::UiRect>();
  rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
  // A standard banner is a 728 x 90 strip; the box is a medium rectangle, both at 1.25 scale.
  rect->size = slot == BannerSlot::TopLeft ? engine::Vec2{910, 112} : engine::Vec2{375, 312};
  auto* view = root->addComponent<AdBanner>();
  view->slot_ = slot;
  view->promotion_ = promotion;
  PromotedGame game = AdService::promotion(promotion);
  UiBuilder::image(*root, kLight, slot == BannerSlot::TopLeft ? game.image : game.card);
  UiBuilder::button(*root, *view, "OpenPromotion");
  UiBuilder::text(*UiBuilder::box(*root, "Label", {0, 1}, {1, 1}, {0, 1}, {12, -8}, {-24, 40}), "Ad  " + game.name, 26,
                  kLight);
  return view;
}

void AdBanner::OpenPromotion() { AdService::openPromotion(promotion_); }

}  // namespace platform
