// The content check of the services' files: links.json and calendar.json
// must read, and every sprite they name must be in a sprite manifest.
#include "app/ContentChecker.h"
#include "engine/runtime/Engine.h"
#include "platform/calendar/CalendarContent.h"
#include "platform/links/LinkCatalog.h"

namespace app {

namespace {

// Calling this lambda at static initialisation is what registers the check; the bool exists so
// that the call has something to initialise.
const bool kCheck = [] {
  ContentChecks::add([](engine::Engine& e) {
    std::vector<std::string> faults;
    try {
      auto links = platform::LinkCatalog::read(e.content());
      for (size_t i = 0; i < links.promotedGames.size(); ++i) {
        // The index counts from 0, so a fault in the first game's picture is reported under
        // promotedGames[0].image.
        std::string where = std::string(platform::LinkCatalog::kFile) + ": promotedGames[" + std::to_string(i) + "]";
        ContentChecks::checkSprite(e, where + ".image", links.promotedGames[i].image, faults);
        ContentChecks::checkSprite(e, where + ".card", links.promotedGames[i].card, faults);
      }
    } catch (const engine::ContentError& error) {
      faults.push_back(error.message);
    }
    // A try block of its own: when links.json cannot be read, calendar.json is still checked, and
    // the faults of both end up in one list.
    try {
      auto calendar = platform::CalendarContent::read(e.content());
      for (size_t i = 0; i < calendar.days.size(); ++i)
        ContentChecks::checkSprite(
            e, std::string(platform::CalendarContent::kFile) + ": days[" + std::to_string(i) + "].sprite",
            calendar.days[i].sprite, faults);
    } catch (const engine::ContentError& error) {
      faults.push_back(error.message);
    }
    return faults;
  });
  return true;
}();

}  // namespace

}  // namespace app
