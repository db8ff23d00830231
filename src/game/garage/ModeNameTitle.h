#pragma once
// The title of a level selection shared by several modes (classic and
// cargo): each time the screen opens it names the chosen mode, as the
// selections of a single mode do with their own fixed titles.
#include <string>
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {
class Text;
}

namespace game {

class ModeNameTitle : public engine::Component {
  TREKMOOR_REFLECT(ModeNameTitle)
 public:
  engine::Text* title = nullptr;
  std::vector<std::string> names;  // by mode number; a mode without one keeps the authored title

  void onEnable() override;
};

}  // namespace game
