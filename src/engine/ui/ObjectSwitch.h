#pragma once
// Shows one of a list of objects and hides the others (tabs, pages, a
// screen at a time), from buttons without code of their own:
//   Show(i)  activates objects[i] and deactivates every other entry
//   Hide()   deactivates every entry
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {

class ObjectSwitch : public Component {
  TREKMOOR_REFLECT(ObjectSwitch)
 public:
  void Show(int32_t index);
  void Hide();
  int32_t shown() const { return shown_; }

 private:
  std::vector<GameObject*> objects_;
  int32_t shown_ = -1;
};

}  // namespace engine
