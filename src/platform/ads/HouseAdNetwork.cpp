/*
 * Models an ad network with one ready time and one in-use flag per format. start sets the ready
 * times, shown marks a format as in use, and closed frees it and begins its next load. ready
 * combines these with the run's scripts, while pacing is a separate question the caller asks
 * through fills.
 */
#include "platform/ads/HouseAdNetwork.h"

#include <limits>
#include <utility>

namespace platform {

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr int kPromotions = 4;
}  // namespace

HouseAdNetwork::HouseAdNetwork(AdAvailability availability, AdPacing pacing)
    : availability_(availability), pacing_(std::move(pacing)) {
  // Until start sets real times, no format can become ready.
  readyAt_.fill(kNever);
}

double HouseAdNetwork::loadSeconds(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return 1;
    case AdFormat::Interstitial: return 4;
    case AdFormat::Rewarded: return 6;
    case AdFormat::AppOpen: return 2;
  }
  return 0;
}

double HouseAdNetwork::loading(AdFormat f) const {
  switch (availability_) {
    case AdAvailability::Ready: return 0;
    case AdAvailability::Slow: return loadSeconds(f);
    case AdAvailability::None: return kNever;
  }
  return kNever;
}

void HouseAdNetwork::start(double now) {
  started_ = true;
  pacing_.started(now);
  // With slow loading and a start at 10, the banner is ready at 11, the app-open ad at 12, the
  // interstitial at 14 and the rewarded video at 16.
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
    readyAt(f) = now + loading(f);
}

bool HouseAdNetwork::ready(AdFormat format, double now) const {
  if (!started_ || showing_[static_cast<size_t>(format)]) return false;
  // A script overrides loading times and availability, but not the checks above: a network not
  // started, or a format on screen, is never ready.
  if (format == AdFormat::Rewarded && rewardedScript_ != RewardedScript::Player)
    return rewardedScript_ != RewardedScript::Unavailable;
  if (format == AdFormat::AppOpen && appOpenScript_ != AppOpenScript::Network)
    return appOpenScript_ == AppOpenScript::Ready;
  // With no ads available the ready time is infinity, which no clock value reaches.
  return now >= readyAt(format);
}

void HouseAdNetwork::shown(AdFormat format, double now) {
  showing_[static_cast<size_t>(format)] = true;
  pacing_.shown(format, now);
}

void HouseAdNetwork::closed(AdFormat format, double now) {
  showing_[static_cast<size_t>(format)] = false;
  pacing_.closed(format, now);
  readyAt(format) = now + loading(format);
}

int HouseAdNetwork::nextPromotion() {
  int p = promotion_;
  // Wraps round, giving 0, 1, 2, 3, 0.
  promotion_ = (promotion_ + 1) % kPromotions;
  return p;
}

}  // namespace platform
