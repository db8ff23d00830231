#pragma once
// A scrolling texture (running water): the main texture of the object's own
// renderer slides sideways by `scrollSpeed` texture widths a second of game
// time since the start.
#include "engine/scene/Reflection.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class OffsetTextureMovement : public engine::Component {
  TREKMOOR_REFLECT(OffsetTextureMovement)
 public:
  void start() override;
  void update() override;

 private:
  float scrollSpeed = 0.04f;
  engine::MeshRenderer* rend = nullptr;
};

}  // namespace game
