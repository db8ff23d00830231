#pragma once
// A small map of the level's course in the driving HUD, turning with the
// vehicle so that its nose always points up: the road as a chain of dots,
// the checkpoints (the next one bright, those taken dim), the goal, and the
// vehicle's own marker at the centre (authored, it does not move). The dots
// are made on the first frame the level is there, under `map`, a box at the
// frame's centre; those farther out than `radius` hide. Hidden altogether
// when the HudOptions entry "minimap" is off.
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {
class Image;
class UiRect;
}  // namespace engine

namespace game {

class CourseMinimap : public engine::Component {
  TREKMOOR_REFLECT(CourseMinimap)
 public:
  engine::GameObject* map = nullptr;
  float radius = 130;       // reference pixels from the centre to the frame's edge
  float metresAcross = 260;  // of course shown from edge to edge
  float roadStep = 6;       // metres between two dots of the road

  void start() override;
  void lateUpdate() override;

 private:
  enum class Kind { Road, Checkpoint, Goal };
  struct Mark {
    Kind kind;
    engine::Vec3 world;
    engine::GameObject* object;
    engine::UiRect* rect;
    engine::Image* image;
    int32_t index;  // of a checkpoint
  };
  bool build();
  void add(Kind kind, engine::Vec3 world, float size, engine::Color color, int32_t index = -1);

  std::vector<Mark> marks_;
  bool built_ = false;
};

}  // namespace game
