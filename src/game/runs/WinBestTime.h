#pragma once
// The best-time line of the win panel: "new best!" when the win just kept
// is the level's fastest yet, else "best 0:41". The win is kept just after
// the panel shows, so the line fills in then; until then it is empty. It
// stays when the panel comes back from the rate-us panel. The win of a
// replay shows the line of the win it replays.
#include <cstdint>

#include "engine/scene/Reflection.h"
#include "engine/ui/Widgets.h"

namespace game {

class WinBestTime : public engine::Component {
  TREKMOOR_REFLECT(WinBestTime)
 public:
  static constexpr const char* kNewBest = "new best!";

  engine::Text* label = nullptr;

  void awake() override;
  void update() override;

 private:
  int64_t seen_ = 0;  // the offer already there when the panel showed
};

}  // namespace game
