#pragma once
// Small steps every screen repeats on the references its scene sets:
// showing and hiding objects, picking an entry of a list, a button's
// picture and whether it takes presses, an arrow's pulse, and a screen's
// click played once without stopping other sounds. A reference the scene
// left empty, or an index past a list's end, is skipped (the content check
// reports the empty ones).
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Widgets.h"
#include "platform/tween/UiTween.h"

namespace game {

inline void setShown(engine::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

inline void setShown(engine::Component* component, bool shown) {
  if (component) component->gameObject().setActive(shown);
}

// Entry `index` of a scene list, or null past either end.
template <class T>
T* entry(const std::vector<T*>& list, int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[index] : nullptr;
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

// Whether the button on `holder` takes presses.
inline void setInteractable(engine::GameObject* holder, bool on) {
  if (auto* b = holder ? holder->getComponent<engine::Button>() : nullptr) b->setInteractable(on);
}

// Plays or pauses the pulse of the tween on `holder`.
inline void setAnimating(engine::GameObject* holder, bool on) {
  auto* tween = holder ? holder->getComponent<platform::UiTween>() : nullptr;
  if (!tween) return;
  if (on) tween->play();
  else tween->pause();
}

inline void playClick(engine::AudioSource* source, engine::AudioClip* clip) {
  if (source && clip) source->playOneShot(clip);
}

}  // namespace game
