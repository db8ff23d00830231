#pragma once
// A menu screen of the kind the game has, for the services' tests: it asks
// for videos, banners and interstitials, opens pages, sends an event, adds
// up calendar claims and keeps the reward reminder, each the way the game's
// screens do.
#include "engine/core/Reflection.h"

namespace engine {
class Text;
}

namespace testing_support {

class ServiceScreen : public engine::Component {
  TREKMOOR_REFLECT(ServiceScreen)
 public:
  engine::GameObject* offlinePanel = nullptr;
  engine::Text* rewardtext = nullptr;
  engine::Text* opentext = nullptr;
  int32_t rewardvalue = 0;

  void start() override;
  void onApplicationFocus(bool focused) override;

  void GetCash();  // a video for 500 coins
  void ShowBanner(int32_t slot);
  void HideBanner();
  void Interstitial(int32_t network);
  void OpenSocial(int32_t id);
  void OpenPromoted(int32_t index);
  void ShowCalendar();
  void GameStart();
};

}  // namespace testing_support
