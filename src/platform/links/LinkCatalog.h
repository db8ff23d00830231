#pragma once
// Every outside address the game opens, from one content file, links.json:
//
//   {"storePage": URL, "developerPage": URL, "privacyPolicy": URL,
//    "social": {"network": URL, "photos": URL, "videos": URL},
//    "promotedGames": [{"name": N, "url": URL, "image": SPRITE, "card": SPRITE}, ... four]}
//
// The promoted games keep the order the menu's pictures, the loading screen,
// the in-game card and the house ads share.
#include <string>
#include <vector>

namespace engine {
class Engine;
class ContentLibrary;
}

namespace platform {

struct PromotedGame {
  std::string name;
  std::string url;
  std::string image;  // sprite of the wide picture
  std::string card;   // sprite of the card
};

struct LinkCatalog {
  static constexpr const char* kFile = "links.json";
  static constexpr int kPromotedGames = 4;

  std::string storePage;      // this game's page in the store
  std::string developerPage;  // the maker's page of games in the store
  std::string privacyPolicy;
  std::string socialNetwork, photoSharing, videoChannel;
  std::vector<PromotedGame> promotedGames;

  // Reads and checks the file; throws engine::ContentError naming the file
  // and the entry at fault (addresses must be https, sprites must exist).
  static LinkCatalog read(engine::ContentLibrary& content);
  // The content check: the file reads and every picture it names is a known sprite.
  static std::vector<std::string> check(engine::Engine& e);
};

}  // namespace platform
