// The content check of the garage's vehicle list: garage.json must read, and
// every picture it names must be in a sprite manifest.
#include "app/ContentChecker.h"
#include "engine/runtime/Engine.h"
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
        ContentChecks::checkSprite(e, where + ".sprite", catalog.vehicles[i].sprite, faults);
        ContentChecks::checkSprite(e, where + ".announcement", catalog.vehicles[i].announcement, faults);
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
