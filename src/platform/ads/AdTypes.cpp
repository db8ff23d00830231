/*
 * Turns the ad enums into fixed words for the transcript, which AdService::requestOf also reads
 * back, so changing a word changes recorded requests.
 */
#include "platform/ads/AdTypes.h"

namespace platform {

const char* slotName(BannerSlot slot) { return slot == BannerSlot::TopLeft ? "TopLeft" : "TopLeftBox"; }

const char* networkName(AdNetwork network) {
  switch (network) {
    case AdNetwork::AdMob: return "AdMob";
    case AdNetwork::EngineNetwork: return "EngineNetwork";
    case AdNetwork::AppLovin: return "AppLovin";
  }
  // Reached only by a value outside the enum, as each enumerator returns above.
  return "?";
}

const char* formatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app open";
  }
  return "?";
}

}  // namespace platform
