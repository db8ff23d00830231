#pragma once
// Base of everything the 3D view draws. The components exist in headless runs
// too: the game may read their bounds and materials, and the window's
// renderer draws them without adding anything the game reads.
#include "engine/scene/Reflection.h"

namespace engine {

class Renderer : public Component {
  TREKMOOR_REFLECT(Renderer)
 public:
  enum class Kind { Mesh, Trail, Particles };
  virtual Kind kind() const = 0;
  // World-space box around what it draws; empty when it draws nothing.
  virtual Bounds worldBounds() const = 0;

  // The world box around a local box of this object (all eight corners).
  Bounds toWorld(const Bounds& local) const;
};

}  // namespace engine
