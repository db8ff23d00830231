/*
 * Puts together UI objects out of engine components and hands back raw pointers for the caller to
 * adjust further. box() makes the child rectangles, centred() is box() with every anchor and the
 * pivot at the middle, and dialog() combines these with image() and text(). Nothing is kept
 * between calls.
 */
#include "platform/ui/UiBuilder.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

namespace platform {

using engine::Vec2;

engine::GameObject* UiBuilder::canvas(engine::Scene& scene, const std::string& name, int32_t order) {
  engine::GameObject* o = scene.createObject(name);
  o->addComponent<engine::Canvas>()->order = order;
  auto* r = o->addComponent<engine::UiRect>();
  // The anchors sit at opposite corners, so the rectangle follows the screen and a size of 0 adds
  // nothing to it.
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->size = {0, 0};
  return o;
}

engine::GameObject* UiBuilder::box(engine::GameObject& parent, const std::string& name, Vec2 anchorMin,
                                   Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
  engine::GameObject* o = parent.scene().createObject(name, &parent.transform());
  auto* r = o->addComponent<engine::UiRect>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->position = position;
  r->size = size;
  return o;
}

engine::GameObject* UiBuilder::centred(engine::GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
  return box(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

// Unlike canvas(), this fits out an object the caller already has. The panel fills the root and
// the box is the panel's child, so hiding the panel hides the whole dialog.
engine::GameObject* UiBuilder::dialog(engine::GameObject& root, int32_t order, Vec2 position, Vec2 size,
                                      const std::string& title, engine::GameObject*& panel) {
  root.addComponent<engine::Canvas>()->order = order;
  auto* rect = root.addComponent<engine::UiRect>();
  rect->anchorMin = {0, 0}, rect->anchorMax = {1, 1}, rect->size = {0, 0};
  panel = box(root, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  image(*panel, engine::Color{0, 0, 0, 0.75f});
  engine::GameObject* b = centred(*panel, "Box", position, size);
  image(*b, engine::Color{0.13f, 0.16f, 0.19f, 1});
  // The offset is fixed, whatever size is passed: in a box less than 820 units high the title's
  // centre would lie beyond the edge.
  text(*centred(*b, "Title", {0, -410}, {1000, 80}), title, 60, engine::Color{1, 0.84f, 0.3f, 1});
  return b;
}

engine::Image* UiBuilder::image(engine::GameObject& o, engine::Color color, const std::string& sprite) {
  auto* i = o.addComponent<engine::Image>();
  i->color = color;
  if (!sprite.empty()) {
    std::string error;
    // The cast relies on the lookup being made by Sprite's own kind.
    i->setSprite(static_cast<engine::Sprite*>(
        engine::Engine::current().assets().get(engine::Sprite::kKind, sprite, error)));
  }
  return i;
}

engine::Text* UiBuilder::text(engine::GameObject& o, const std::string& text, float size, engine::Color color) {
  auto* t = o.addComponent<engine::Text>();
  t->setText(text);
  t->setFontSize(size);
  t->color = color;
  t->raycastTarget = false;
  return t;
}

engine::Button* UiBuilder::button(engine::GameObject& o, engine::Component& target, const std::string& handler,
                                  int32_t arg) {
  auto* b = o.addComponent<engine::Button>();
  // The handler's name is resolved here, once, in the target's reflected type; the click entry
  // refers to the target by address.
  b->addOnClick({&target, target.type().handler(handler), arg});
  return b;
}

}  // namespace platform
