#pragma once
// The scene-singleton rule of the game's controllers. A class derives from
// SceneSingleton<Self> and calls registerInstance(this) when its object is
// created (awake):
//   - no live instance stored: this one is stored;
//   - another live instance stored: this one's scene object is destroyed.
// Instance() returns the stored one, or else the first active one found in
// the loaded scene, which it then stores. An instance whose object has been
// destroyed (a scene change, say) counts as none.
#include "engine/core/Handle.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

template <class T>
class SceneSingleton {
 public:
  static T* Instance() {
    if (T* t = stored_.get()) return t;
    Engine* e = Engine::currentOrNull();
    Scene* s = e ? e->activeScene() : nullptr;
    T* found = s ? s->findObjectOfType<T>() : nullptr;
    stored_ = found;
    return found;
  }

 protected:
  // False when this one was a duplicate and has destroyed its own object.
  static bool registerInstance(T* self) {
    T* live = stored_.get();
    if (!live) {
      stored_ = self;
      return true;
    }
    if (live == self) return true;
    self->scene().destroy(self->gameObject());
    return false;
  }

 private:
  static inline Handle<T> stored_;
};

}  // namespace engine
