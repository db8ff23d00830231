#pragma once
// The calendar's popup: seven day cells in a row (sprite, "Day N", reward,
// and whether it is claimed or due), the time to the next reward and a
// close button. The due day's cell claims it. Built hidden at the root of
// the active scene, above the game's UI and below the ads:
//   RewardCalendar/Panel/{Title, Day1..Day7/{Label, Reward, State}, Timer, Close}
// It also holds the scene's day-click listeners.
#include <vector>

#include "engine/scene/Reflection.h"
#include "platform/calendar/RewardCalendar.h"

namespace engine {
class Scene;
class Text;
class Button;
}  // namespace engine

namespace platform {

class RewardCalendarPopup : public engine::Component {
  TREKMOOR_REFLECT(RewardCalendarPopup)
 public:
  static RewardCalendarPopup* build(engine::Scene& scene);

  void addListener(DayClickListener l) { listeners_.push_back(std::move(l)); }
  const std::vector<DayClickListener>& listeners() const { return listeners_; }
  void refresh();
  void update() override { refresh(); }

  void ClaimDay(int32_t day);
  void Close();

 private:
  struct Cell {
    engine::Button* button = nullptr;
    engine::Text* state = nullptr;
  };
  std::vector<Cell> cells_;
  engine::Text* timer_ = nullptr;
  std::vector<DayClickListener> listeners_;
};

}  // namespace platform
