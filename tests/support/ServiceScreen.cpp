#include "support/ServiceScreen.h"

#include "engine/ui/Widgets.h"
#include "game/progress/PlayerPrefsHandler.h"
#include "platform/ads/AdService.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/analytics/Analytics.h"
#include "platform/calendar/RewardCalendar.h"
#include "platform/links/Links.h"
#include "platform/notifications/LocalNotifications.h"

using testing_support::ServiceScreen;

TREKMOOR_REGISTER(ServiceScreen, "ServiceScreen", t) {
  t.field("offlinePanel", &ServiceScreen::offlinePanel);
  t.field("rewardtext", &ServiceScreen::rewardtext);
  t.field("opentext", &ServiceScreen::opentext);
  t.field("rewardvalue", &ServiceScreen::rewardvalue);
  t.handler("GetCash", &ServiceScreen::GetCash);
  t.handler("ShowBanner", &ServiceScreen::ShowBanner);
  t.handler("HideBanner", &ServiceScreen::HideBanner);
  t.handler("Interstitial", &ServiceScreen::Interstitial);
  t.handler("OpenSocial", &ServiceScreen::OpenSocial);
  t.handler("OpenPromoted", &ServiceScreen::OpenPromoted);
  t.handler("ShowCalendar", &ServiceScreen::ShowCalendar);
  t.handler("GameStart", &ServiceScreen::GameStart);
}

namespace testing_support {

using platform::LocalNotifications;

void ServiceScreen::start() {
  platform::RewardCalendar::addDayClickListener([this](int32_t, int32_t reward, engine::Sprite*) {
    rewardvalue += reward;
    if (rewardtext) rewardtext->setText(std::to_string(rewardvalue));
  });
  LocalNotifications::initializeNotifications(true);
  if (opentext) opentext->setText(LocalNotifications::openedFromNotification().value_or(""));
}

void ServiceScreen::onApplicationFocus(bool focused) {
  if (focused) {
    LocalNotifications::initializeNotifications(true);
    return;
  }
  LocalNotifications::scheduleNotification("Trekmoor", "Notification body",
                                           platform::RewardCalendar::timeUntilNextReward(), "1", "2",
                                           "from notification");
}

void ServiceScreen::GetCash() {
  platform::RewardedVideo::request(offlinePanel, [] { game::PlayerPrefsHandler::addCoins(500); });
}

void ServiceScreen::ShowBanner(int32_t slot) {
  platform::AdService::showBannerAd(slot == 0 ? platform::BannerSlot::TopLeft : platform::BannerSlot::TopLeftBox);
}

void ServiceScreen::HideBanner() { platform::AdService::hideBannerAd(); }

void ServiceScreen::Interstitial(int32_t network) {
  platform::AdService::showInterstitialAd(static_cast<platform::AdNetwork>(network));
}

void ServiceScreen::OpenSocial(int32_t id) { platform::Links::openSocialPage(id); }
void ServiceScreen::OpenPromoted(int32_t index) { platform::Links::openPromotedGame(index); }
void ServiceScreen::ShowCalendar() { platform::RewardCalendar::showCalendar(); }
void ServiceScreen::GameStart() { platform::sendAnalyticsEvent("GameStart"); }

}  // namespace testing_support
