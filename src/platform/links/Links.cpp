/*
 * Turns a request for an outside page into an address and hands it to the engine's open-URL call.
 * The addresses come from one catalogue shared by the whole process. It is read from the current
 * engine's content when first needed, and attaching an engine drops it so that the next request
 * reads again.
 */
#include "platform/links/Links.h"

#include <optional>

#include "engine/runtime/Engine.h"

namespace platform {

namespace {

std::optional<LinkCatalog>& cached() {
  static std::optional<LinkCatalog> catalog;
  return catalog;
}

}  // namespace

void Links::attachTo(engine::Engine&) {
  cached().reset();
}

// A read that throws leaves the cache empty, so the next call tries the file again. The reference
// holds only until the next attachTo.
const LinkCatalog& Links::catalog() {
  if (!cached()) cached() = LinkCatalog::read(engine::Engine::current().content());
  return *cached();
}

void Links::openStorePage() { engine::Application::openURL(catalog().storePage); }
void Links::openDeveloperPage() { engine::Application::openURL(catalog().developerPage); }
void Links::openPrivacyPolicy() { engine::Application::openURL(catalog().privacyPolicy); }

void Links::openSocialPage(int32_t id) {
  const LinkCatalog& c = catalog();
  switch (id) {
    case 1: engine::Application::openURL(c.socialNetwork); break;
    case 2: engine::Application::openURL(c.photoSharing); break;
    case 3: engine::Application::openURL(c.videoChannel); break;
    default: break;
  }
}

void Links::openPromotedGame(int32_t index) {
  const auto& games = catalog().promotedGames;
  if (index >= 0 && index < static_cast<int32_t>(games.size())) engine::Application::openURL(games[index].url);
}

}  // namespace platform
