#pragma once
// The view of a full-screen ad (interstitial, rewarded video, app-open ad):
// a canvas above all game UI with the promoted game's picture, a countdown
// and a close button. The ad service builds it in the active scene (again
// after a scene change, while the ad lasts) and refreshes it every frame.
//   AdInterstitial | AdRewarded | AdAppOpen
//     Promotion (picture; opens the game's store page)  Title  Countdown  Close
#include "engine/scene/Reflection.h"
#include "platform/ads/AdTypes.h"

namespace engine {
class Scene;
class Text;
class Button;
}

namespace platform {

class AdOverlay : public engine::Component {
  TREKMOOR_REFLECT(AdOverlay)
 public:
  static AdOverlay* build(engine::Scene& scene, AdFormat format, int32_t promotion);
  static std::string objectName(AdFormat format);

  void show(const std::string& countdown, bool closable);
  AdFormat format() const { return format_; }

  void Close();
  void OpenPromotion();

 private:
  AdFormat format_ = AdFormat::Interstitial;
  int32_t promotion_ = 0;
  engine::Text* countdown_ = nullptr;
  engine::Button* close_ = nullptr;
};

}  // namespace platform
