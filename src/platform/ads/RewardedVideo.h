#pragma once
// The rewarded-video request every screen makes. With no video ready it
// shows the screen's offline notice and stops. Otherwise it shows one; when
// the video closes it writes the diagnostic line
//   "Closed rewarded from: " + network + " -> Completed " + "True" | "False"
// and grants the reward (onCompleted) only when the video was watched to the
// end. `beforeShow` runs just before the video is asked for (a screen that
// notes what the video is for).
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace platform {

class RewardedVideo {
 public:
  // True when a video was shown.
  static bool request(engine::GameObject* offlinePanel, std::function<void()> onCompleted,
                      std::function<void()> beforeShow = {});
  static std::string closedLine(bool completed, const std::string& network);
};

}  // namespace platform
