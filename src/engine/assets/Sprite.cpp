#include "engine/assets/Sprite.h"

#include "engine/assets/SpriteRecipe.h"

namespace engine {

std::unique_ptr<Asset> Sprite::fromEntry(const std::string& name, const Value& entry, std::string& error) {
  SpriteRecipe recipe;  // read now, so a bad recipe is reported when a scene names it
  if (!SpriteRecipe::parse(entry, recipe, error)) return nullptr;
  return std::make_unique<Sprite>(name, entry);
}

}  // namespace engine
