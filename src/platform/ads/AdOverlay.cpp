/*
 * Builds the view of a full-screen ad and passes its clicks on. The view keeps no timing or
 * outcome of its own: build lays out the canvas and stores the countdown text and close button,
 * show rewrites those two, and both click handlers go to AdService, which decides whether the ad
 * may end. show needs a view made by build, since the two pointers are null until then.
 */
#include "platform/ads/AdOverlay.h"

#include "engine/scene/Scene.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Widgets.h"
#include "platform/ads/AdService.h"
#include "platform/links/Links.h"
#include "platform/ui/UiBuilder.h"

TREKMOOR_REGISTER(platform::AdOverlay, "AdOverlay", t) {
  t.readOnly("promotion", &platform::AdOverlay::promotion_);
  t.handler("Close", &platform::AdOverlay::Close);
  t.handler("OpenPromotion", &platform::AdOverlay::OpenPromotion);
}

namespace platform {

namespace {
constexpr int32_t kOverlayOrder = 1100;  // above every game canvas and the banner
const engine::Color kShade{0, 0, 0, 0.88f};
const engine::Color kLight{1, 1, 1, 1};
const engine::Color kCloseColor{0.2f, 0.2f, 0.2f, 0.9f};
}  // namespace

// The name tells the formats apart in the scene. Interstitial takes the default branch, as would a
// banner, which has no overlay.
std::string AdOverlay::objectName(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded: return "AdRewarded";
    case AdFormat::AppOpen: return "AdAppOpen";
    default: return "AdInterstitial";
  }
}

AdOverlay* AdOverlay::build(engine::Scene& scene, AdFormat format, int32_t promotion) {
  engine::GameObject* root = UiBuilder::canvas(scene, objectName(format), kOverlayOrder);
  UiBuilder::image(*root, kShade);  // catches every click meant for the game below
  auto* view = root->addComponent<AdOverlay>();
  view->format_ = format;
  view->promotion_ = promotion;

  // An index with no entry, or an unreadable link file, still gives a usable entry with a name and
  // an empty image, so the layout below needs no special case.
  PromotedGame game = AdService::promotion(promotion);
  engine::GameObject* picture = UiBuilder::centred(*root, "Promotion", {0, -20}, {1200, 640});
  UiBuilder::image(*picture, kLight, game.image)->setPreserveAspect(true);
  UiBuilder::button(*picture, *view, "OpenPromotion");
  UiBuilder::text(*UiBuilder::centred(*root, "Title", {0, -420}, {1400, 90}), game.name, 56, kLight);
  // Starts empty; the service calls show in the same upkeep pass that builds the view.
  view->countdown_ = UiBuilder::text(*UiBuilder::centred(*root, "Countdown", {0, 380}, {1400, 70}), "", 40, kLight);

  engine::GameObject* close = UiBuilder::box(*root, "Close", {1, 0}, {1, 0}, {1, 0}, {-40, 40}, {110, 110});
  UiBuilder::image(*close, kCloseColor);
  view->close_ = UiBuilder::button(*close, *view, "Close");
  close->addComponent<engine::KeyShortcut>()->actions = {"back", "confirm"};  // once it can be closed
  UiBuilder::text(*UiBuilder::centred(*close, "Label", {0, 0}, {110, 110}), "X", 60, kLight);
  return view;
}

void AdOverlay::show(const std::string& countdown, bool closable) {
  countdown_->setText(countdown);
  close_->setInteractable(closable);
}

// A click is only a request: the service ignores it while an interstitial or app-open ad is still
// in its minimum time.
void AdOverlay::Close() { AdService::closeFullScreen(); }

void AdOverlay::OpenPromotion() { AdService::openPromotion(promotion_); }

}  // namespace platform
