#pragma once
// How the house network paces its full-screen ads, as ad networks cap how
// often they fill (only when a run asks for it: --ads paced, the window's
// default). Interstitials: none in the first kStartQuiet seconds after the
// network starts, none within kAfterRewarded seconds after a rewarded video
// closed, and at most one per kBetweenInterstitials seconds (real seconds,
// which pass in pause too). App-open ads: never in the first run on this
// machine, then at most one per kAppOpenGap seconds of calendar time; the
// record of both lies in a small file of the data folder (a file that cannot
// be read counts as a first run and is written afresh). Rewarded videos are
// never paced: the player asked for them.
#include <cstdint>
#include <string>

#include "platform/ads/AdTypes.h"

namespace platform {

class AdPacing {
 public:
  static constexpr double kStartQuiet = 120;
  static constexpr double kAfterRewarded = 120;
  static constexpr double kBetweenInterstitials = 180;
  static constexpr int64_t kAppOpenGap = 4 * 3600;
  static constexpr const char* kFile = "ads-pacing.json";

  // Off: every ready ad fills.
  AdPacing() = default;
  // On, keeping its record in `recordFile`.
  explicit AdPacing(std::string recordFile);

  void started(double now);
  // Whether the network fills this request now.
  bool fills(AdFormat format, double now) const;
  void shown(AdFormat format, double now);
  void closed(AdFormat format, double now);

 private:
  void save() const;

  bool on_ = false;
  std::string file_;
  bool firstRun_ = false;
  int64_t lastAppOpen_ = 0;  // calendar seconds; 0: never
  double startedAt_ = 0;
  double lastInterstitial_ = -1;  // real seconds; below 0: none yet
  double lastRewarded_ = -1;
};

}  // namespace platform
