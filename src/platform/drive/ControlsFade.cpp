/*
 * Eases one alpha towards shown or gone and multiplies it into the graphics below the object. The
 * first update gathers those graphics with the alpha they have then, so later frames scale that
 * kept value and not an already faded one. A press on the controls wins over held keys; with
 * neither, the last goal stands.
 */
#include "platform/drive/ControlsFade.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/UiEvents.h"
#include "engine/ui/Widgets.h"
#include "platform/drive/DriveBindings.h"

TREKMOOR_REGISTER(platform::ControlsFade, "ControlsFade", t) {
  t.field("fadeSeconds", &platform::ControlsFade::fadeSeconds);
  t.readOnly("alpha", &platform::ControlsFade::alpha_);
}

namespace platform {

namespace {

void collectGraphics(engine::GameObject& o, std::vector<engine::Graphic*>& out) {
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<engine::Graphic*>(c.get())) out.push_back(g);
  for (engine::Transform* t : o.transform().children()) collectGraphics(t->gameObject(), out);
}

// Walks up the parents from the object hit; a null object, when nothing was hit, is under nothing.
bool under(const engine::GameObject* o, const engine::GameObject& root) {
  for (const engine::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

}  // namespace

void ControlsFade::collect() {
  std::vector<engine::Graphic*> graphics;
  collectGraphics(gameObject(), graphics);
  // Gathered once, so a graphic added later does not fade.
  for (engine::Graphic* g : graphics) parts_.push_back({g, g->color.a});
  collected_ = true;
}

// A driving action held on the keys or the pad (the on-screen controls are not among its bindings).
bool ControlsFade::keysDrive() const {
  engine::Engine& e = engine::Engine::current();
  for (const DriveAction& a : DriveBindings::actions())
    if (e.bindings().value(e.input(), a.name) > 0.2f) return true;
  return false;
}

bool ControlsFade::pressedOnControls() const {
  engine::Engine& e = engine::Engine::current();
  if (!e.input().pointerPressed() || !e.activeScene()) return false;
  return under(engine::UiEvents::hit(*e.activeScene(), e.input().pointerPosition()), gameObject());
}

void ControlsFade::update() {
  if (!collected_) collect();
  if (pressedOnControls()) target_ = 1;
  else if (keysDrive()) target_ = 0;
  // Unscaled time keeps the fade going at any game speed. At 0.6 seconds and 60 frames a second a
  // full fade takes about 36 frames; with fadeSeconds at 0 one step covers it.
  float step = fadeSeconds > 0 ? engine::Time::unscaledDeltaTime() / fadeSeconds : 1;
  float before = alpha_;
  alpha_ = alpha_ < target_ ? std::min(target_, alpha_ + step) : std::max(target_, alpha_ - step);
  if (alpha_ != before) apply();
}

void ControlsFade::apply() {
  for (Part& p : parts_) p.graphic->color.a = p.alpha * alpha_;
}

}  // namespace platform
