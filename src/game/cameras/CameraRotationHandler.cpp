/*
 * Runs two movements in one update: the pivot eases towards the rotation the object had before
 * this update, then the object is turned by the drag or the idle spin. prevPos carries the pointer
 * from one frame to the next.
 */
#include "game/cameras/CameraRotationHandler.h"

#include "engine/core/Clock.h"
#include "engine/input/Input.h"

TREKMOOR_REGISTER(game::CameraRotationHandler, "CameraRotationHandler", t) {
  t.FIELD(cameraParentPivot);
  t.FIELD(targetobject);
  t.FIELD(speed);
  t.readOnly("prevPos", &game::CameraRotationHandler::prevPos);
}

namespace game {

void CameraRotationHandler::update() {
  float dt = engine::Time::deltaTime();
  if (cameraParentPivot && targetobject)
    cameraParentPivot->setRotation(
        engine::Quat::slerp(cameraParentPivot->rotation(), targetobject->rotation(), speed * dt));

  // Window pixels, so a drag turns alike on every screen size.
  engine::Vec2 pointer = engine::Input::pointerPixels();
  engine::Vec3 now{pointer.x, pointer.y, 0};
  if (engine::Input::pointerPressed()) {
    // A press only stores the start, so the first held frame does not turn by the gap from the
    // last drag.
    prevPos = now;
  } else if (engine::Input::pointerHeld()) {
    if (targetobject) targetobject->rotateLocal(engine::Vec3::up(), (now.x - prevPos.x) / kDragPerDegree);
    prevPos = now;
  } else if (targetobject) {
    targetobject->rotateLocal(engine::Vec3::up(), speed * dt);
  }
}

}  // namespace game
