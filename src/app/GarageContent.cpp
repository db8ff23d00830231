// The content check of the garage's vehicle list: garage.json must read, and
// every picture it names must be in a sprite manifest.
#include "app/ContentChecker.h"
#include "engine/core/Engine.h"
#include "engine/ui/Sprite.h"
#include "game/garage/GarageCatalog.h"

namespace app {

namespace {

const bool kCheck = [] {
  ContentChecks::add([](engine::Engine& e) {
    std::vector<std::string> faults;
    try {
      auto catalog = game::GarageCatalog::read(e.content());
      for (size_t i = 0; i < catalog.vehicles.size(); ++i) {
        std::string where = std::string(game::GarageCatalog::kFile) + ": vehicles[" + std::to_string(i) + "]";
        std::string error;
        for (const auto& [key, sprite] : {std::pair<const char*, std::string>{"sprite", catalog.vehicles[i].sprite},
                                          {"announcement", catalog.vehicles[i].announcement}})
          if (!e.assets().get(engine::Sprite::kKind, sprite, error))
            faults.push_back(where + "." + key + ": unknown sprite \"" + sprite + "\"");
      }
    } catch (const engine::ContentError& error) {
      faults.push_back(error.message);
    }
    return faults;
  });
  return true;
}();

}  // namespace

}  // namespace app
