#pragma once
// The outside pages of the game, as screens open them: each goes through the
// engine's open-URL call (the transcript, and the desktop's opener in the
// windowed game). Addresses come from the content's links.json, read on
// first use by each engine.
#include <cstdint>

#include "platform/links/LinkCatalog.h"

namespace engine {
class Engine;
}

namespace platform {

class Links {
 public:
  // Each engine reads the catalogue afresh (its content may differ).
  static void attachTo(engine::Engine&);
  static const LinkCatalog& catalog();  // throws engine::ContentError on a bad file

  static void openStorePage();
  static void openDeveloperPage();
  static void openPrivacyPolicy();
  // 1 the social network, 2 the photo-sharing page, 3 the video channel;
  // any other id opens nothing.
  static void openSocialPage(int32_t id);
  // Entry 0 to 3 of the promoted-games list; any other index opens nothing.
  static void openPromotedGame(int32_t index);
};

}  // namespace platform
