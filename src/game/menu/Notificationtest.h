#pragma once
// The reward reminder: whenever the game goes to the background it schedules
// a notification for the moment the next daily reward can be claimed, and
// cancels it when the game comes back. Shows the data of the notification
// that opened the game, if one did.
#include "engine/scene/Reflection.h"

namespace engine {
class Text;
}

namespace game {

class Notificationtest : public engine::Component {
  TREKMOOR_REFLECT(Notificationtest)
 public:
  engine::Text* opentext = nullptr;

  void start() override;
  void onApplicationFocus(bool focused) override;
};

}  // namespace game
