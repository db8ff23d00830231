#pragma once
// A menu screen of the kind the game has, for the services' tests: it asks
// for videos, banners and interstitials, opens pages and sends an event, each
// the way the game's screens do. Its scene adds the game's own calendar tally
// (testreward) and reward reminder (Notificationtest).
#include "engine/scene/Reflection.h"

namespace testing_support {

class ServiceScreen : public engine::Component {
  TREKMOOR_REFLECT(ServiceScreen)
 public:
  engine::GameObject* offlinePanel = nullptr;

  void GetCash();  // a video for 500 coins
  void ShowBanner(int32_t slot);
  void HideBanner();
  void Interstitial(int32_t network);
  void OpenSocial(int32_t id);
  void OpenPromoted(int32_t index);
  void GameStart();
};

}  // namespace testing_support
