/*
 * Turns a frame's input into clicks and pointer calls on the scene's UI. process() runs the keys
 * and pad first through navigate(), then the pointer. Both walk the canvases afresh, sorted by
 * order, and treat what is visited later as lying on top. Between frames only the pressed
 * component, the focused button, whether its frame shows and whether the stick has been back to
 * the middle are kept. The focused button is remembered while its frame is hidden, so the keys can
 * pick up where they left off.
 */
#include "engine/runtime/UiEvents.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/scene/Scene.h"
#include "engine/ui/KeyFocusOff.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

// Parents are visited before children and each match replaces the last, so `best` ends as the
// topmost one. An inactive object hides its whole subtree; one that merely fails the graphic test
// still has its children searched.
void hitWalk(GameObject& o, Vec2 p, GameObject*& best) {
  if (!o.activeInHierarchy()) return;
  if (auto* g = o.getComponent<Graphic>(); g && g->raycastTarget && g->enabled())
    if (auto* r = o.getComponent<UiRect>(); r && r->box().contains(p)) best = &o;
  for (Transform* c : o.transform().children()) hitWalk(c->gameObject(), p, best);
}

// Climbs from the object hit towards the root, so a press on a button's label reaches the button.
// An enabled button that is not interactable ends the climb with null: the press is swallowed
// rather than passed to something behind it in the hierarchy.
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
  // Ascending, so a higher canvas is walked later and overrides the hit; the stable sort keeps
  // canvases of equal order in root order.
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  GameObject* best = nullptr;
  for (auto& [order, root] : canvases) hitWalk(*root, point, best);
  return best;
}

void UiEvents::reset() {
  pressed_.reset();
  focused_.reset();
  focusShown_ = false;
}

// Null while the frame is hidden, even though a button is still remembered.
Button* UiEvents::focused() const {
  auto* b = dynamic_cast<Button*>(focused_.get());
  return focusShown_ && b && b->gameObject().activeInHierarchy() ? b : nullptr;
}

namespace {

// The UiRect is required because readingOrder() and navigate() use it without a check.
bool pressable(const Button* b) {
  return b && b->enabled() && b->interactable() && b->gameObject().activeInHierarchy() &&
         b->gameObject().getComponent<UiRect>();
}

// Covers the whole screen and catches the pointer: nothing drawn before it can be reached.
bool isBackdrop(GameObject& o) {
  auto* g = o.getComponent<Graphic>();
  auto* r = o.getComponent<UiRect>();
  if (!g || !g->raycastTarget || !g->enabled() || !r) return false;
  UiBox b = r->box();
  Vec2 screen = UiScreen::size();
  // One unit of slack on each side lets a box that misses the edge by a rounding error still
  // count.
  return b.min.x <= 1 && b.min.y <= 1 && b.min.x + b.size.x >= screen.x - 1 && b.min.y + b.size.y >= screen.y - 1;
}

void collectButtons(GameObject& o, std::vector<Button*>& out) {
  if (!o.activeInHierarchy()) return;
  // Drops what was gathered so far, since it lies underneath; the backdrop's own buttons and its
  // children are added afterwards and stay reachable.
  if (isBackdrop(o)) out.clear();
  for (auto& c : o.components())
    if (auto* b = dynamic_cast<Button*>(c.get()); pressable(b)) out.push_back(b);
  for (Transform* c : o.transform().children()) collectButtons(c->gameObject(), out);
}

// The buttons that can take the focus: those of the topmost canvas with any.
std::vector<Button*> focusable(Scene& scene) {
  std::vector<std::pair<int, GameObject*>> canvases;
  for (GameObject* r : scene.roots())
    if (auto* c = r->getComponent<Canvas>(); c && c->takesFocus && r->activeInHierarchy())
      canvases.emplace_back(c->order, r);
  // Descending here, unlike in hit(): the search stops at the first canvas that yields a button.
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::vector<Button*> out;
  for (auto& [order, root] : canvases) {
    collectButtons(*root, out);
    if (!out.empty()) break;
  }
  return out;
}

// What the keys can reach this frame, in drawing order (last on top).
struct KeyTargets {
  std::vector<std::pair<KeyShortcut*, Button*>> shortcuts;
  bool focusOff = false;
};

void collectKeyTargets(GameObject& o, KeyTargets& out) {
  if (!o.activeInHierarchy()) return;
  // Resets the focus-off flag too, so a KeyFocusOff under a dialog's backdrop no longer counts.
  if (isBackdrop(o)) out = KeyTargets{};
  for (auto& c : o.components()) {
    if (auto* k = dynamic_cast<KeyShortcut*>(c.get()); k && k->enabled())
      if (auto* b = o.getComponent<Button>(); pressable(b)) out.shortcuts.emplace_back(k, b);
    if (auto* f = dynamic_cast<KeyFocusOff*>(c.get()); f && f->enabled()) out.focusOff = true;
  }
  for (Transform* c : o.transform().children()) collectKeyTargets(c->gameObject(), out);
}

KeyTargets keyTargets(Scene& scene) {
  std::vector<std::pair<int, GameObject*>> canvases;
  for (GameObject* r : scene.roots())
    if (auto* c = r->getComponent<Canvas>(); c && c->takesFocus && r->activeInHierarchy())
      canvases.emplace_back(c->order, r);
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  KeyTargets out;
  for (auto& [order, root] : canvases) collectKeyTargets(*root, out);
  return out;
}

// The topmost showing button that answers `action`.
Button* shortcutFor(const KeyTargets& targets, const std::string& action) {
  for (auto it = targets.shortcuts.rbegin(); it != targets.shortcuts.rend(); ++it)
    if (it->first->answers(action)) return it->second;
  return nullptr;
}

// The actions of the showing shortcuts that went down this frame, "confirm" aside.
Button* pressedShortcut(const KeyTargets& targets, const InputState& input, const InputBindings& bindings) {
  for (auto it = targets.shortcuts.rbegin(); it != targets.shortcuts.rend(); ++it)
    for (const std::string& action : it->first->actions)
      if (action != "confirm" && bindings.down(input, action)) return it->second;
  return nullptr;
}

bool readingOrder(Button* a, Button* b) {
  Vec2 pa = a->getComponent<UiRect>()->box().center(), pb = b->getComponent<UiRect>()->box().center();
  // Centres within 20 of each other in height count as one row: (300, 110) comes after (100, 120).
  if (std::fabs(pa.y - pb.y) > 20) return pa.y < pb.y;
  return pa.x < pb.x;
}

}  // namespace

void UiEvents::navigate(Scene& scene, const InputState& input, const InputBindings& bindings) {
  // No key or button went down, no focus frame shows and the stick rests:
  // nothing below can change, so the canvases are not walked.
  if (!focusShown_ && stickCentred_ && !input.anyPressed() &&
      std::max(std::fabs(input.axis(PadAxis::LeftX)), std::fabs(input.axis(PadAxis::LeftY))) < 0.3f)
    return;
  KeyTargets targets = keyTargets(scene);
  // One shortcut a frame: the first press may change the screen under the rest.
  if (Button* b = pressedShortcut(targets, input, bindings)) {
    b->click();
    return;
  }
  bool activate = bindings.down(input, "confirm");
  if (targets.focusOff) {
    focusShown_ = false;
    if (activate)
      if (Button* b = shortcutFor(targets, "confirm")) b->click();
    return;
  }
  Vec2 dir{};
  // Later lines win when several directions go down together. Screen y grows downwards, so up is
  // -1.
  if (input.padButtonDown(PadButton::Up) || input.keyDown(Key::Up)) dir = {0, -1};
  if (input.padButtonDown(PadButton::Down) || input.keyDown(Key::Down)) dir = {0, 1};
  if (input.padButtonDown(PadButton::Left) || input.keyDown(Key::Left)) dir = {-1, 0};
  if (input.padButtonDown(PadButton::Right) || input.keyDown(Key::Right)) dir = {1, 0};
  // The stick moves the focus once per push, then must come back to the middle.
  Vec2 stick{input.axis(PadAxis::LeftX), input.axis(PadAxis::LeftY)};
  float reach = std::max(std::fabs(stick.x), std::fabs(stick.y));
  // Two thresholds keep a wavering stick from repeating: a push to 0.8 moves the focus, easing to
  // 0.5 and pushing again does nothing, and only a fall below 0.3 arms the next move.
  if (reach < 0.3f) stickCentred_ = true;
  if (reach > 0.7f && stickCentred_) {
    stickCentred_ = false;
    dir = std::fabs(stick.x) > std::fabs(stick.y) ? Vec2{stick.x > 0 ? 1.0f : -1.0f, 0} : Vec2{0, stick.y > 0 ? 1.0f : -1.0f};
  }
  bool tab = input.keyDown(Key::Tab);
  if (dir == Vec2{} && !tab && !activate) return;

  std::vector<Button*> buttons = focusable(scene);
  auto* current = dynamic_cast<Button*>(focused_.get());
  // A button that has been hidden, disabled or covered since is no longer in the list, so
  // navigation starts anew.
  if (std::find(buttons.begin(), buttons.end(), current) == buttons.end()) current = nullptr;
  if (activate) {
    // Confirm clicks the button in the shown frame, or else the button with a confirm shortcut.
    // With neither, it only shows the frame, so the player sees what a second press would click.
    if (current && focusShown_) current->click();
    else if (Button* b = shortcutFor(targets, "confirm")) b->click();
    else if (!buttons.empty()) focusShown_ = true, focused_ = current ? current : *std::min_element(buttons.begin(), buttons.end(), readingOrder);
    return;
  }
  if (buttons.empty()) return;
  std::stable_sort(buttons.begin(), buttons.end(), readingOrder);
  Button* next = nullptr;
  // With the frame hidden, the first key only reveals it and does not move it.
  if (!current || !focusShown_) {
    next = current ? current : buttons.front();
  } else if (tab) {
    auto it = std::find(buttons.begin(), buttons.end(), current);
    next = (it + 1 == buttons.end()) ? buttons.front() : *(it + 1);
  } else {
    Vec2 from = current->getComponent<UiRect>()->box().center();
    float best = 1e30f;
    for (Button* b : buttons) {
      if (b == current) continue;
      Vec2 d = b->getComponent<UiRect>()->box().center() - from;
      float along = d.x * dir.x + d.y * dir.y;
      // Skips buttons behind or level with the current one in the pressed direction.
      if (along <= 1) continue;
      float across = std::fabs(d.x * dir.y - d.y * dir.x);
      // Sideways distance costs double. Going right, a button 100 ahead in line scores 100, while
      // one 60 ahead and 30 aside scores 120 and loses although it is nearer.
      float score = along + 2 * across;
      if (score < best) best = score, next = b;
    }
    if (!next) next = current;
  }
  focused_ = next;
  focusShown_ = true;
}

void UiEvents::process(Scene& scene, const InputState& input, const InputBindings& bindings) {
  navigate(scene, input, bindings);
  // A dialog opened over the focused button hides the frame until the keys move it.
  if (focusShown_) {
    std::vector<Button*> buttons = focusable(scene);
    if (std::find(buttons.begin(), buttons.end(), focused_.get()) == buttons.end()) focusShown_ = false;
  }
  Vec2 p = input.pointerPosition();
  if (input.pointerPressed()) {
    focusShown_ = false;
    Component* target = pressTarget(hit(scene, p));
    pressed_ = target;
    if (auto* b = dynamic_cast<Button*>(target)) b->setPressed(true);
    if (auto* t = dynamic_cast<PointerTarget*>(target)) t->pointerDown(p);
  }
  // The target is held from the press on, so drags and the release go to it wherever the pointer
  // has moved.
  Component* target = pressed_.get();
  if (!target) return;
  if (input.pointerHeld() && !input.pointerPressed())
    if (auto* t = dynamic_cast<PointerTarget*>(target)) t->pointerDrag(p);
  if (input.pointerReleased()) {
    // Forgotten before the handlers run, so a click that changes the screen leaves no press
    // behind; the local `target` serves the rest.
    pressed_.reset();
    if (auto* t = dynamic_cast<PointerTarget*>(target)) t->pointerUp(p);
    if (auto* b = dynamic_cast<Button*>(target)) {
      b->setPressed(false);
      auto* rect = b->gameObject().getComponent<UiRect>();
      // Checked again at release: sliding off the button, or its being hidden or made
      // non-interactable during the press, cancels the click.
      if (b->interactable() && b->gameObject().activeInHierarchy() && rect && rect->box().contains(p)) b->click();
    }
  }
}

}  // namespace engine
