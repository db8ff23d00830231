/*
 * Shows the course around the player's vehicle as coloured circles, made once and then moved every
 * frame. build() turns the terrain's road, the checkpoint list and the tagged goals into marks
 * with world positions. lateUpdate() retries it until it succeeds, then carries those positions
 * into the vehicle's frame, hides marks outside the radius and colours checkpoints by how many are
 * taken.
 */
#include "game/level/CourseMinimap.h"

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Widgets.h"
#include "game/course/CheckpointController.h"
#include "game/course/VehicleTriggerController.h"
#include "game/level/HudOptions.h"
#include "platform/drive/DriveVehicle.h"
#include "platform/ui/UiBuilder.h"

TREKMOOR_REGISTER(game::CourseMinimap, "CourseMinimap", t) {
  using M = game::CourseMinimap;
  t.field("map", &M::map);
  t.field("radius", &M::radius);
  t.field("metresAcross", &M::metresAcross);
  t.field("roadStep", &M::roadStep);
}

namespace game {

namespace {

const engine::Color kRoad{0.93f, 0.86f, 0.7f, 0.9f};
const engine::Color kCheckpoint{0.35f, 0.95f, 0.45f, 1};
const engine::Color kNext{1, 0.86f, 0.2f, 1};
const engine::Color kTaken{0.5f, 0.55f, 0.5f, 0.6f};
const engine::Color kGoal{1, 0.35f, 0.3f, 1};
const char* const kGoalTags[] = {"Finish", "Finishcargo", "HoldPoint"};

}  // namespace

void CourseMinimap::start() {
  if (!HudOptions::shown("minimap")) gameObject().setActive(false);
}

void CourseMinimap::add(Kind kind, engine::Vec3 world, float size, engine::Color color, int32_t index) {
  engine::GameObject* o = platform::UiBuilder::centred(*map, "Mark" + std::to_string(marks_.size()), {0, 0}, {size, size});
  engine::Image* image = platform::UiBuilder::image(*o, color, "ui/circle");
  image->raycastTarget = false;
  marks_.push_back({kind, world, o, o->getComponent<engine::UiRect>(), image, index});
}

// Both reasons to return false are checked before the first add(), so a failed try leaves no marks
// and the next frame can call again without doubling them. Positions are copied here: a goal that
// moves or becomes active later is not followed.
bool CourseMinimap::build() {
  CheckpointController* level = CheckpointController::Instance();
  if (!map || !level) return false;
  if (engine::Transform* ground = level->transform().find("Ground"))
    if (auto* terrain = ground->gameObject().getComponent<engine::Terrain>()) {
      engine::Vec3 corner = terrain->corner();
      const auto& road = terrain->road;
      for (size_t i = 0; i + 1 < road.size(); ++i) {
        engine::Vec2 a = road[i], b = road[i + 1];
        float length = std::hypot(b.x - a.x, b.y - a.y);
        // A 20 m stretch at roadStep 6 gets 3 dots, at 0, 6.7 and 13.3 m; its end is left to the
        // next stretch's first dot. The minimum of 1 keeps very short stretches on the map.
        int dots = std::max(1, static_cast<int>(length / std::max(roadStep, 1.0f)));
        for (int k = 0; k < dots; ++k) {
          float f = static_cast<float>(k) / static_cast<float>(dots);
          add(Kind::Road, corner + engine::Vec3{a.x + (b.x - a.x) * f, 0, a.y + (b.y - a.y) * f}, 9, kRoad);
        }
      }
    }
  // Empty slots are skipped but still counted, so a mark's index stays comparable with
  // checkpointsTaken().
  for (size_t i = 0; i < level->checkPoints.size(); ++i)
    if (engine::GameObject* c = level->checkPoints[i])
      add(Kind::Checkpoint, c->transform().position(), 20, kCheckpoint, static_cast<int32_t>(i));
  for (const char* tag : kGoalTags)
    for (engine::GameObject* o : scene().findAllWithTag(tag))
      if (o->activeInHierarchy()) add(Kind::Goal, o->transform().position(), 26, kGoal);
  return true;
}

void CourseMinimap::lateUpdate() {
  if (!built_) built_ = build();
  platform::DriveVehicle* v = platform::DriveVehicle::player(scene());
  if (!built_ || !v) return;
  engine::Vec3 at = v->transform().position(), nose = v->transform().forward();
  // The angle from +z towards +x. With the nose along +x, c is 0 and s is 1, so a mark at dx 10,
  // dz 0 comes out as right 0, ahead 10.
  float heading = std::atan2(nose.x, nose.z);
  float c = std::cos(heading), s = std::sin(heading);
  float scale = 2 * radius / std::max(metresAcross, 1.0f);
  VehicleTriggerController* taken = VehicleTriggerController::Instance();
  int32_t next = taken ? taken->checkpointsTaken() : 0;
  for (Mark& m : marks_) {
    float dx = m.world.x - at.x, dz = m.world.z - at.z;
    // Into the vehicle's frame: right along screen x, ahead up the screen (y grows downwards).
    float right = dx * c - dz * s, ahead = dx * s + dz * c;
    engine::Vec2 p{right * scale, -ahead * scale};
    // Half the mark's width is taken off to keep the whole circle in the frame: a checkpoint 20
    // wide hides beyond 120 at radius 130.
    bool inside = std::hypot(p.x, p.y) <= radius - m.rect->size.x / 2;
    m.object->setActive(inside);
    m.rect->position = p;
    if (m.kind == Kind::Checkpoint)
      m.image->color = m.index < next ? kTaken : m.index == next ? kNext : kCheckpoint;
  }
}

}  // namespace game
