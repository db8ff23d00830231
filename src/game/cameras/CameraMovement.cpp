/*
 * Sets the orbit centre once in start and then, each frame, turns the camera first and measures
 * its distance afterwards, so the zoom keys work on the position just reached. A target that moves
 * later does not take the orbit with it.
 */
#include "game/cameras/CameraMovement.h"

#include "engine/core/Clock.h"
#include "engine/input/Input.h"

TREKMOOR_REGISTER(game::CameraMovement, "CameraMovement", t) {
  t.FIELD(zoomspeed);
  t.FIELD(targetobject);
  t.FIELD(rotatespeed);
  t.readOnly("point", &game::CameraMovement::point);
}

namespace game {

void CameraMovement::start() {
  // With no target the centre keeps its initial value.
  if (targetobject) point = targetobject->transform().position();
  transform().lookAt(point);
}

void CameraMovement::update() {
  float dt = engine::Time::deltaTime();
  transform().rotateAround(point, {0, -1, 0}, dt * kDegreesPerRotateSpeed * rotatespeed);
  float d = engine::distance(transform().position(), point);
  // One measure serves both keys, so holding both inside the band cancels out.
  if (engine::Input::getKey(engine::Key::Up) && d > kNearest)
    transform().translate(transform().forward() * (zoomspeed * dt));
  if (engine::Input::getKey(engine::Key::Down) && d < kFarthest)
    transform().translate(transform().forward() * (-zoomspeed * dt));
}

}  // namespace game
