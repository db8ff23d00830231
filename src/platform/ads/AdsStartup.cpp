/*
 * Starts the ad service on awake; repeats do nothing.
 */
#include "platform/ads/AdsStartup.h"

#include "platform/ads/AdService.h"

TREKMOOR_REGISTER(platform::AdsStartup, "AdsStartup", t) {}

namespace platform {

void AdsStartup::awake() { AdService::startAds(); }

}  // namespace platform
