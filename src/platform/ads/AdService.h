#pragma once
// The ads the game asks for, served by the house network (HouseAdNetwork).
// Requests and outcomes go into the transcript as "ad" events (readiness
// questions do not: the menu asks for the app-open ad every 0.6 s). Banners and
// full-screen ads are shown by views built in the active scene (AdBanner,
// AdOverlay); like the native ads of a phone they outlast a scene change,
// while the close call of a rewarded video asked for by a screen that has
// gone with its scene is dropped. Nothing is ready before startAds. While
// the outside effects are held (OutsideEffects) no request is made at all.
//
// Every engine starts with a fresh service whose network has every ad ready;
// a run sets its own availability and scripts (configure, script*).
#include <optional>
#include <string>

#include "platform/ads/HouseAdNetwork.h"
#include "platform/links/LinkCatalog.h"

namespace engine {
class Engine;
struct TranscriptEvent;
}

namespace platform {

class AdService {
 public:
  // Each engine starts with a fresh network that counts its scenes and keeps up at the end of its frames.
  static void attachTo(engine::Engine& e);
  static void startAds();
  static void showBannerAd(BannerSlot slot, BannerKind kind = BannerKind::Standard);
  static void hideBannerAd();
  static void showInterstitialAd(AdNetwork preferred);
  static bool rewardedAdReady();
  // `onClosed` runs exactly once: when the video closes, or at once (not
  // completed) when none could be shown.
  static void showRewardedAd(RewardedClosed onClosed);
  static bool appOpenAdReady();
  static void showAppOpenAd();

  // The run's behaviour of the house network. A request the pacing does not
  // let through is recorded with the result "paced" and goes unfilled, as
  // one with no ad ready: nothing shows (a rewarded video's close call says
  // not completed, though rewarded videos are never paced).
  static void configure(AdAvailability availability, AdPacing pacing = {});
  static void scriptRewarded(RewardedScript script);
  static void scriptAppOpen(AppOpenScript script);

  // On screen now: the banner's slot, if one shows, and the full-screen ad.
  static std::optional<BannerSlot> bannerShown();
  static std::optional<AdFormat> fullScreenShown();

  // From the views: the close button, and a click on a promotion.
  static void closeFullScreen();
  static void openPromotion(int32_t index);
  // Promoted game `index` of links.json; a plain one when the file cannot be read.
  static PromotedGame promotion(int32_t index);

  // A request as the transcript holds it, in short: "banner TopLeft",
  // "interstitial AdMob", "hide banner", "rewarded", "app open", "start";
  // "" for any other event.
  static std::string requestOf(const engine::TranscriptEvent& e);
};

}  // namespace platform
