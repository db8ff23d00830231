#pragma once
// The game's one static-instance helper. A class derives from
// SceneSingleton<Self, Rule> and calls registerInstance(this) at the moment
// its rule names; everything reads the instance through Instance(). An
// instance whose object has been destroyed (a scene change, say) counts as
// none.
//   FirstStays (registered when the object is created, in awake):
//     no live instance stored: this one is stored; another live one stored:
//     this one's scene object is destroyed. Instance() returns the stored one,
//     or else the first active one found in the loaded scene, which it then
//     stores.
//   LatestStarted (registered on its first frame, in start): this one is
//     stored, replacing any other; no duplicate check and no lookup.
#include "engine/core/Handle.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

enum class SingletonRule { FirstStays, LatestStarted };

template <class T, SingletonRule Rule = SingletonRule::FirstStays>
class SceneSingleton {
 public:
  static T* Instance() {
    if (T* t = stored_.get()) return t;
    if constexpr (Rule == SingletonRule::LatestStarted) {
      return nullptr;
    } else {
      Engine* e = Engine::currentOrNull();
      Scene* s = e ? e->activeScene() : nullptr;
      T* found = s ? s->findObjectOfType<T>() : nullptr;
      stored_ = found;
      return found;
    }
  }

 protected:
  // False when this one was a duplicate and has destroyed its own object.
  static bool registerInstance(T* self) {
    T* live = stored_.get();
    if (Rule == SingletonRule::LatestStarted || !live) {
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
