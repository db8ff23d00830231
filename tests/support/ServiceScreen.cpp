/*
 * Passes each screen handler straight on to the matching platform service, so tests can drive the
 * services from a scene. The handlers are registered by name, and the screen keeps no state apart
 * from the panel it gives to the video request.
 */
#include "support/ServiceScreen.h"

#include "game/progress/PlayerPrefsHandler.h"
#include "platform/ads/AdService.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/analytics/Analytics.h"
#include "platform/links/Links.h"

using testing_support::ServiceScreen;

TREKMOOR_REGISTER(ServiceScreen, "ServiceScreen", t) {
  t.FIELD(offlinePanel);
  t.handler("GetCash", &ServiceScreen::GetCash);
  t.handler("ShowBanner", &ServiceScreen::ShowBanner);
  t.handler("HideBanner", &ServiceScreen::HideBanner);
  t.handler("Interstitial", &ServiceScreen::Interstitial);
  t.handler("OpenSocial", &ServiceScreen::OpenSocial);
  t.handler("OpenPromoted", &ServiceScreen::OpenPromoted);
  t.handler("GameStart", &ServiceScreen::GameStart);
}

namespace testing_support {

void ServiceScreen::GetCash() {
  // The coins are added in the callback, not when the video is requested. The callback captures
  // nothing, so it does not depend on this screen still existing.
  platform::RewardedVideo::request(offlinePanel, [] { game::PlayerPrefsHandler::addCoins(500); });
}

void ServiceScreen::ShowBanner(int32_t slot) {
  // Slot 0 is the top-left banner; any other number, 1 or 7 alike, selects the boxed one.
  platform::AdService::showBannerAd(slot == 0 ? platform::BannerSlot::TopLeft : platform::BannerSlot::TopLeftBox);
}

void ServiceScreen::HideBanner() { platform::AdService::hideBannerAd(); }

void ServiceScreen::Interstitial(int32_t network) {
  // The number is cast without a range check, so the scene must pass a valid AdNetwork value.
  platform::AdService::showInterstitialAd(static_cast<platform::AdNetwork>(network));
}

void ServiceScreen::OpenSocial(int32_t id) { platform::Links::openSocialPage(id); }
void ServiceScreen::OpenPromoted(int32_t index) { platform::Links::openPromotedGame(index); }
void ServiceScreen::GameStart() { platform::sendAnalyticsEvent("GameStart"); }

}  // namespace testing_support
