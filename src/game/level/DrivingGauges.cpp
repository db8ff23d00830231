/*
 * Feeds the HUD's speed, gear, rev needle, checkpoint count and direction arrow from the player's
 * vehicle and the two course controllers. start() applies the HUD options to the groups once;
 * lateUpdate() then reads everything afresh each frame and keeps no state between frames. Widgets
 * left unset are skipped, as are readings whose vehicle or level is not there yet.
 */
#include "game/level/DrivingGauges.h"

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/course/CheckpointController.h"
#include "game/course/VehicleTriggerController.h"
#include "game/level/HudOptions.h"
#include "platform/drive/DriveVehicle.h"

TREKMOOR_REGISTER(game::DrivingGauges, "DrivingGauges", t) {
  using G = game::DrivingGauges;
  t.field("speedGroup", &G::speedGroup);
  t.field("speedText", &G::speedText);
  t.field("gearText", &G::gearText);
  t.field("needle", &G::needle);
  t.field("needleFrom", &G::needleFrom);
  t.field("needleTo", &G::needleTo);
  t.field("checkpointGroup", &G::checkpointGroup);
  t.field("checkpointText", &G::checkpointText);
  t.field("arrowGroup", &G::arrowGroup);
  t.field("arrow", &G::arrow);
}

namespace game {

namespace {

const char* const kGoalTags[] = {"Finish", "Finishcargo", "HoldPoint"};
// Below zero, so that a slight backward creep at a standstill does not flicker the gear to "R".
constexpr float kReversing = -1;  // km/h

// Turns a UI object about the screen's normal; positive turns anticlockwise on screen.
void turn(engine::GameObject* o, float degrees) {
  if (o) o->transform().setLocalRotation(engine::Quat::angleAxis(degrees, {0, 0, 1}));
}

}  // namespace

void DrivingGauges::start() {
  auto apply = [](engine::GameObject* group, const char* option) {
    if (group) group->setActive(HudOptions::shown(option));
  };
  apply(speedGroup, "speed");
  apply(checkpointGroup, "checkpoints");
  apply(arrowGroup, "arrow");
}

void DrivingGauges::lateUpdate() {
  showSpeed();
  showCheckpoints();
  pointArrow();
}

void DrivingGauges::showSpeed() {
  platform::DriveVehicle* v = platform::DriveVehicle::player(scene());
  if (!v) return;
  if (speedText) speedText->setText(std::to_string(static_cast<int>(std::lround(v->speedKmh()))));
  if (gearText) gearText->setText(v->forwardSpeedKmh() < kReversing ? "R" : std::to_string(v->gear()));
  // Linear between the two ends: with the defaults, revs() of 0 gives 120 degrees, 0.5 gives 0
  // (straight up) and 1 gives -120.
  turn(needle, needleFrom + (needleTo - needleFrom) * v->revs());
}

void DrivingGauges::showCheckpoints() {
  CheckpointController* level = CheckpointController::Instance();
  VehicleTriggerController* vehicle = VehicleTriggerController::Instance();
  if (!checkpointText || !level) return;
  size_t total = level->checkPoints.size();
  // The negative count is raised to 0 before the cast, since as a size_t it would wrap to a huge
  // number and show as the full total.
  size_t taken = vehicle ? std::min(total, static_cast<size_t>(std::max(0, vehicle->checkpointsTaken()))) : 0;
  checkpointText->setText(std::to_string(taken) + "/" + std::to_string(total));
}

engine::GameObject* DrivingGauges::nextTarget() const {
  CheckpointController* level = CheckpointController::Instance();
  VehicleTriggerController* vehicle = VehicleTriggerController::Instance();
  // With 5 checkpoints, counts 0 to 4 index the list and 5 falls through to the goal, as does a
  // missing controller. An empty slot in the list is returned as null, which hides the arrow.
  if (level && vehicle && vehicle->checkpointsTaken() >= 0 && vehicle->checkpointsTaken() < static_cast<int32_t>(level->checkPoints.size()))
    return level->checkPoints[static_cast<size_t>(vehicle->checkpointsTaken())];
  for (const char* tag : kGoalTags)  // only the active level's goal is in the scene's active objects
    for (engine::GameObject* o : scene().findAllWithTag(tag))
      if (o->activeInHierarchy()) return o;
  return nullptr;
}

void DrivingGauges::pointArrow() {
  platform::DriveVehicle* v = platform::DriveVehicle::player(scene());
  engine::GameObject* target = nextTarget();
  if (arrow) arrow->setActive(v && target);
  if (!v || !target) return;
  engine::Vec3 at = v->transform().position(), to = target->transform().position();
  engine::Vec3 nose = v->transform().forward();
  // The difference of two angles can leave the half-turn range, so remainder() brings it back to
  // the shorter way round: a target at 170 degrees with the nose at -170 gives 340, then -20, and
  // the arrow turns 20 degrees to the left.
  float bearing = std::atan2(to.x - at.x, to.z - at.z) - std::atan2(nose.x, nose.z);
  turn(arrow, -std::remainder(bearing, 2 * engine::kPi) * engine::kRadToDeg);  // to the right: clockwise
}

}  // namespace game
