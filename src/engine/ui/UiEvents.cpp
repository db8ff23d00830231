/*
 * Finds the front object under the pointer, climbs from it to a component that takes the press,
 * and holds that component in pressed_ until the release. Drags and the release go to it even when
 * the pointer has left its box.
 */
#include "engine/ui/UiEvents.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

// Visits a parent before its children and lets later hits replace earlier ones, so the last one
// drawn wins. Children are searched even when the point is outside their parent's box.
void hitWalk(GameObject& o, Vec2 p, GameObject*& best) {
  if (!o.activeInHierarchy()) return;
  if (auto* g = o.getComponent<Graphic>(); g && g->raycastTarget && g->enabled())
    if (auto* r = o.getComponent<UiRect>(); r && r->box().contains(p)) best = &o;
  for (Transform* c : o.transform().children()) hitWalk(c->gameObject(), p, best);
}

// A disabled Button is passed over for the next ancestor, but an enabled one that is not
// interactable ends the climb with null, so the press does not fall through to a parent.
Component* pressTarget(GameObject* o) {
  for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject().components()) {
      if (dynamic_cast<PointerTarget*>(c.get()) && c->enabled()) return c.get();
      if (auto* b = dynamic_cast<Button*>(c.get()); b && b->enabled()) return b->interactable() ? b : nullptr;
    }
  }
  return nullptr;
}

}  // namespace

GameObject* UiEvents::hit(Scene& scene, Vec2 point) {
  std::vector<std::pair<int, GameObject*>> canvases;
  for (GameObject* r : scene.roots())
    if (auto* c = r->getComponent<Canvas>()) canvases.emplace_back(c->order, r);
  // The sort is stable, so among canvases of equal order the later root wins.
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  GameObject* best = nullptr;
  for (auto& [order, root] : canvases) hitWalk(*root, point, best);
  return best;
}

void UiEvents::reset() { pressed_.reset(); }

void UiEvents::process(Scene& scene, const InputState& input) {
  Vec2 p = input.pointerPosition();
  if (input.pointerPressed()) {
    Component* target = pressTarget(hit(scene, p));
    pressed_ = target;
    if (auto* b = dynamic_cast<Button*>(target)) b->setPressed(true);
    if (auto* t = dynamic_cast<PointerTarget*>(target)) t->pointerDown(p);
  }
  // Read back after the press is stored, so a press and release in one frame still click.
  Component* target = pressed_.get();
  if (!target) return;
  if (input.pointerHeld() && !input.pointerPressed())
    if (auto* t = dynamic_cast<PointerTarget*>(target)) t->pointerDrag(p);
  if (input.pointerReleased()) {
    pressed_.reset();
    if (auto* t = dynamic_cast<PointerTarget*>(target)) t->pointerUp(p);
    if (auto* b = dynamic_cast<Button*>(target)) {
      b->setPressed(false);
      auto* rect = b->gameObject().getComponent<UiRect>();
      if (b->interactable() && b->gameObject().activeInHierarchy() && rect && rect->box().contains(p)) b->click();
    }
  }
}

}  // namespace engine
