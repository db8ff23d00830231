#pragma once
// The desktop's ad network: it serves the game's own promotions (the
// promoted games of links.json), never anything fetched. Each format loads
// for a while after the network starts and again after each show; how long,
// and whether at all, is the run's availability. Times are the engine's
// real seconds, which pass while the game is paused at a tiny time scale.
#include <array>

#include "platform/ads/AdPacing.h"
#include "platform/ads/AdTypes.h"

namespace platform {

class HouseAdNetwork {
 public:
  static constexpr const char* kName = "HouseAds";
  static constexpr double kInterstitialSkip = 5;  // seconds before an interstitial can be closed
  static constexpr double kAppOpenSkip = 3;
  static constexpr double kRewardedLength = 15;   // a rewarded video's length

  explicit HouseAdNetwork(AdAvailability availability = AdAvailability::Ready, AdPacing pacing = {});

  AdAvailability availability() const { return availability_; }
  void setRewardedScript(RewardedScript s) { rewardedScript_ = s; }
  RewardedScript rewardedScript() const { return rewardedScript_; }
  void setAppOpenScript(AppOpenScript s) { appOpenScript_ = s; }
  AppOpenScript appOpenScript() const { return appOpenScript_; }

  void start(double now);
  bool ready(AdFormat format, double now) const;
  // Whether a ready ad is let through by the pacing (AdPacing).
  bool fills(AdFormat format, double now) const { return pacing_.fills(format, now); }
  void shown(AdFormat format, double now);   // in use until closed
  void closed(AdFormat format, double now);  // and loading again
  // The promoted game the next ad shows (0 to 3, in turn).
  int nextPromotion();

  static double loadSeconds(AdFormat format);

 private:
  double& readyAt(AdFormat f) { return readyAt_[static_cast<size_t>(f)]; }
  double readyAt(AdFormat f) const { return readyAt_[static_cast<size_t>(f)]; }
  double loading(AdFormat f) const;

  AdAvailability availability_;
  AdPacing pacing_;
  RewardedScript rewardedScript_ = RewardedScript::Player;
  AppOpenScript appOpenScript_ = AppOpenScript::Network;
  std::array<double, 4> readyAt_;
  std::array<bool, 4> showing_{};
  bool started_ = false;
  int promotion_ = 0;
};

}  // namespace platform
