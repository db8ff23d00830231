#pragma once
// Wiring for simple courses without code: when a collider tagged `tag` (any
// tag when empty) enters a trigger on this object, activates `activate`,
// deactivates `deactivate` and writes `log` to the diagnostic log (when set).
// It fires once, or at every such enter with `repeat`.
#include <string>
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {

class TriggerAction : public Component {
  TREKMOOR_REFLECT(TriggerAction)
 public:
  void onTriggerEnter(Collider& other) override;
  bool fired() const { return fired_; }

 private:
  std::string tag_;
  std::vector<GameObject*> activate_;
  std::vector<GameObject*> deactivate_;
  std::string log_;
  bool repeat_ = false;
  bool fired_ = false;
};

}  // namespace engine
