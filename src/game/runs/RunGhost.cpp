#include "game/runs/RunGhost.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/runs/RunLibrary.h"
#include "game/runs/RunRecorder.h"
#include "platform/drive/DriveVehicle.h"
#include "platform/drive/DriveWheel.h"
#include "platform/settings/GhostOption.h"

TREKMOOR_REGISTER(game::RunGhost, "RunGhost", t) {}

namespace game {

namespace {

bool& looked() {  // this scene's attempt was looked at for a ghost
  static bool done = false;
  return done;
}

// A renderer the ghost can draw the same way: a generated mesh lives in a
// component of its own, which the ghost does not copy.
bool copiable(const engine::MeshRenderer& r) {
  return r.enabled() && (r.shape() != engine::MeshRenderer::Shape::Mesh || r.model());
}

bool drawsSomething(engine::GameObject& o) {
  for (engine::MeshRenderer* r : o.getComponentsInChildren<engine::MeshRenderer>())
    if (copiable(*r)) return true;
  return false;
}

void copyLooks(const engine::GameObject& from, engine::GameObject& to) {
  for (engine::MeshRenderer* r : from.getComponents<engine::MeshRenderer>()) {
    if (!copiable(*r)) continue;
    auto* copy = to.addComponent<engine::MeshRenderer>();
    copy->setShape(r->shape());
    copy->setSize(r->size());
    copy->setCenter(r->center());
    copy->setModel(r->model());
    copy->material() = r->material();
    copy->material().transparent = true;
    copy->material().singleLayer = true;
    engine::Color& c = copy->material().color;
    auto tint = [](float from, float to) { return from + (to - from) * RunGhost::kTintShare; };
    const engine::Color& t = RunGhost::kTint;
    c = {tint(c.r, t.r), tint(c.g, t.g), tint(c.b, t.b), c.a * RunGhost::kOpacity};
    copy->setCastShadows(false);
  }
}

// The shown parts under `from`, as children of `to` in the same places.
void copyParts(engine::Scene& scene, const engine::GameObject& from, engine::GameObject& to,
               std::vector<RunGhost::Wheel>& wheels) {
  for (engine::Transform* child : from.transform().children()) {
    engine::GameObject& part = child->gameObject();
    if (!part.activeSelf() || !drawsSomething(part)) continue;
    engine::GameObject* copy = scene.createObject(part.name(), &to.transform());
    copy->transform().setLocalPosition(child->localPosition());
    copy->transform().setLocalRotation(child->localRotation());
    copy->transform().setLocalScale(child->localScale());
    copyLooks(part, *copy);
    if (auto* wheel = part.getComponent<platform::DriveWheel>())
      wheels.push_back({&copy->transform(), wheel->radius, wheel->authoredRotation(), wheel->steers});
    copyParts(scene, part, *copy, wheels);
  }
}

}  // namespace

void RunGhost::attachTo(engine::Engine& engine) {
  looked() = false;
  engine.onFrameEnd(summon);
  engine.onSceneChange([] { looked() = false; });
}

void RunGhost::summon() {
  const RunFile* attempt = RunRecorder::attempt();
  engine::Scene* scene = engine::Engine::current().activeScene();
  if (looked() || !attempt || !scene) return;
  looked() = true;
  if (RunRecorder::replaying() || !platform::GhostOption::shown()) return;
  const RunFile* best = RunLibrary::best(attempt->pack, attempt->mode, attempt->level, attempt->vehicle);
  if (!best || best->poses.empty() || best->course != attempt->course) return;
  platform::DriveVehicle* player = platform::DriveVehicle::player(*scene);
  if (!player) return;
  engine::GameObject& vehicle = player->gameObject();
  engine::GameObject* ghost = scene->createObject(kObjectName);
  ghost->transform().setLocalScale(vehicle.transform().lossyScale());
  copyLooks(vehicle, *ghost);
  auto* self = ghost->addComponent<RunGhost>();
  copyParts(*scene, vehicle, *ghost, self->wheels_);
  self->measureWheelbase();
  self->track_ = best->poses;
  self->last_ = self->track_.at(0);
  self->follow();
}

void RunGhost::lateUpdate() {
  follow();
}

// From the axle of the fixed wheels to that of the steered ones (wheels
// placed directly under the vehicle: their local positions are its frame).
void RunGhost::measureWheelbase() {
  float fixed = 0, steered = 0;
  int fixedCount = 0, steeredCount = 0;
  for (const Wheel& w : wheels_) {
    if (w.part->parent() != &transform()) continue;
    (w.steers ? steered : fixed) += w.part->localPosition().z;
    ++(w.steers ? steeredCount : fixedCount);
  }
  if (fixedCount > 0 && steeredCount > 0)
    wheelbase_ = std::max(0.0f, steered / static_cast<float>(steeredCount) - fixed / static_cast<float>(fixedCount));
}

// Where the best run was after as many steps as the player's attempt has had.
void RunGhost::follow() {
  const RunFile* attempt = RunRecorder::attempt();
  if (!attempt) return;
  Pose p = track_.at(static_cast<double>(attempt->inputs.size()));
  transform().setPosition(p.position);
  transform().setRotation(p.rotation);
  turnWheels(p);
  last_ = p;
}

void RunGhost::turnWheels(const Pose& now) {
  engine::Vec3 was = last_.rotation * engine::Vec3::forward(), is = now.rotation * engine::Vec3::forward();
  float driven = engine::dot(now.position - last_.position, is);
  if (engine::distance(now.position, last_.position) > PoseTrack::kJumpMetres) driven = 0;  // put back, not driven
  // The heading's turn over the distance is the curve driven; the steered
  // wheels meet it a wheelbase ahead of the fixed axle.
  if (wheelbase_ > 0 && std::fabs(driven) > kLeastMetres) {
    float yaw = std::atan2(engine::cross(was, is).y, was.x * is.x + was.z * is.z);
    steer_ = std::clamp(std::atan(wheelbase_ * yaw / driven) * engine::kRadToDeg, -kMaxSteerDegrees, kMaxSteerDegrees);
  }
  for (Wheel& w : wheels_) {
    w.turned = std::remainder(w.turned + driven / w.radius, 2 * engine::kPi);
    engine::Quat turn = engine::Quat::angleAxis(w.turned * engine::kRadToDeg, engine::Vec3::right());
    if (w.steers) turn = engine::Quat::angleAxis(steer_, engine::Vec3::up()) * turn;
    w.part->setLocalRotation(turn * w.authored);
  }
}

}  // namespace game
