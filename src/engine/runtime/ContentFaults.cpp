/*
 * Looks sprites up by name and turns each failed lookup into a fault, leaving out the lookup's own
 * error text.
 */
#include "engine/runtime/ContentFaults.h"

#include "engine/assets/Sprite.h"
#include "engine/runtime/Engine.h"

namespace engine {

void ContentFaults::sprite(const std::string& where, const std::string& name) {
  std::string error;
  if (!engine_->assets().get(Sprite::kKind, name, error))
    faults_.push_back(where + ": unknown sprite \"" + name + "\"");
}

}  // namespace engine
