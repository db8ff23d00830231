#pragma once
// Small steps every menu screen repeats: showing and hiding scene objects,
// changing a button's picture and playing a screen's click once without
// stopping other sounds. A reference
// the scene left empty is skipped (the content check reports it).
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Widgets.h"

namespace game {

inline void setShown(engine::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

inline void setShown(engine::Component* component, bool shown) {
  if (component) component->gameObject().setActive(shown);
}

// The picture of a button (its target graphic, or the holder's own image).
inline void setButtonImage(engine::Button* button, engine::Sprite* sprite) {
  if (button && sprite && button->image()) button->image()->setSprite(sprite);
}

inline void setButtonImage(engine::GameObject* holder, engine::Sprite* sprite) {
  if (!holder || !sprite) return;
  auto* button = holder->getComponent<engine::Button>();
  engine::Image* image = button ? button->image() : holder->getComponent<engine::Image>();
  if (image) image->setSprite(sprite);
}

inline void playClick(engine::AudioSource* source, engine::AudioClip* clip) {
  if (source && clip) source->playOneShot(clip);
}

}  // namespace game
