/*
 * Wraps a rewarded video request so that the offline notice, the log line and the reward follow
 * one path. Readiness is checked first, and the reward waits in the callback given to AdService.
 */
#include "platform/ads/RewardedVideo.h"

#include "engine/core/Transcript.h"
#include "engine/scene/GameObject.h"
#include "platform/ads/AdService.h"

namespace platform {

std::string RewardedVideo::closedLine(bool completed, const std::string& network) {
  return "Closed rewarded from: " + network + " -> Completed " + (completed ? "True" : "False");
}

bool RewardedVideo::request(engine::GameObject* offlinePanel, std::function<void()> onCompleted,
                            std::function<void()> beforeShow) {
  if (!AdService::rewardedAdReady()) {
    if (offlinePanel) offlinePanel->setActive(true);
    return false;
  }
  // Runs only after the ready check, so a refused request leaves the screen's notes untouched.
  if (beforeShow) beforeShow();
  // The callback owns onCompleted, since the video closes long after this call has returned.
  AdService::showRewardedAd([onCompleted = std::move(onCompleted)](bool completed, const std::string& network) {
    engine::Log::write(closedLine(completed, network));
    if (completed && onCompleted) onCompleted();
  });
  return true;
}

}  // namespace platform
