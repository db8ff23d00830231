#include "platform/ads/AdBanner.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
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
const engine::Color kBacking{0.11f, 0.14f, 0.19f, 1};
const engine::Color kInstall{0.2f, 0.62f, 0.25f, 1};
const engine::Color kMark{0.95f, 0.7f, 0.15f, 1};
}  // namespace

AdBanner* AdBanner::build(engine::Scene& scene, BannerSlot slot, int32_t promotion) {
  engine::GameObject* root = UiBuilder::canvas(scene, "AdBanner", kBannerOrder);
  root->getComponent<engine::Canvas>()->takesFocus = false;  // the screen below keeps the keys
  auto* rect = root->getComponent<engine::UiRect>();
  rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
  // A standard banner is a 728 x 90 strip; the box is a medium rectangle, both at 1.25 scale.
  rect->size = slot == BannerSlot::TopLeft ? engine::Vec2{910, 112} : engine::Vec2{375, 312};
  auto* view = root->addComponent<AdBanner>();
  view->slot_ = slot;
  view->promotion_ = promotion;
  PromotedGame game = AdService::promotion(promotion);
  UiBuilder::image(*root, kBacking);
  UiBuilder::button(*root, *view, "OpenPromotion");
  if (slot == BannerSlot::TopLeft) {
    // The strip: the game's card at the left, its name beside it.
    engine::GameObject* card = UiBuilder::box(*root, "Card", {0, 0}, {0, 1}, {0, 0.5f}, {6, 0}, {100, -12});
    UiBuilder::image(*card, kLight, game.card)->setPreserveAspect(true);
    UiBuilder::text(*UiBuilder::box(*root, "Name", {0, 0}, {1, 1}, {0, 0.5f}, {120, 8}, {-250, -40}), game.name, 40,
                    kLight);
    engine::GameObject* install =
        UiBuilder::box(*root, "Install", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-14, 0}, {150, 64});
    UiBuilder::image(*install, kInstall);
    UiBuilder::text(*UiBuilder::centred(*install, "Label", {0, 0}, {150, 64}), "PLAY", 30, kLight);
  } else {
    engine::GameObject* card = UiBuilder::box(*root, "Card", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -12});
    UiBuilder::image(*card, kLight, game.card)->setPreserveAspect(true);
  }
  // The "Ad" mark on a dark tab of its own, readable over the card at any window size.
  engine::GameObject* mark = UiBuilder::box(*root, "Label", {0, 0}, {0, 0}, {0, 0}, {4, 4}, {64, 38});
  UiBuilder::image(*mark, kMark);
  UiBuilder::text(*mark, "Ad", 30, kBacking)->setBold(true);
  return view;
}

void AdBanner::OpenPromotion() {
  AdService::openPromotion(promotion_);
}

}  // namespace platform
