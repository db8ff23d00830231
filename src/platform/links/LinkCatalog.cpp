/*
 * Reads the links file into a catalog and checks each value as it is taken. The helpers build on
 * each other, address() on text() and text() on member(), and a problem found by one of them is
 * thrown through fault(). So read() gives a complete catalog or none at all. check() does the same
 * reading within a fault collector and then goes on to the promoted games' pictures.
 */
#include "platform/links/LinkCatalog.h"

#include "engine/core/Value.h"
#include "engine/runtime/ContentFaults.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ContentLibrary.h"
#include "platform/links/XdgUrlOpener.h"

namespace platform {

namespace {

// Since this never returns, member() can go on to use its pointer after the null test.
[[noreturn]] void fault(const std::string& where, const std::string& what) {
  throw engine::ContentError{std::string(LinkCatalog::kFile) + ": " + where + ": " + what};
}

// `where` is the path of the enclosing object, empty at the root, so a fault names
// "social.network" inside an object and plain "storePage" at the top. The result refers into
// `object` and must not outlive it.
const engine::Value& member(const engine::Value& object, const std::string& key, const std::string& where) {
  const engine::Value* v = object.find(key);
  if (!v) fault(where.empty() ? key : where + "." + key, "missing");
  return *v;
}

std::string text(const engine::Value& object, const std::string& key, const std::string& where) {
  const engine::Value& v = member(object, key, where);
  // An empty text is refused as well as a value of another kind.
  if (!v.isString() || v.asString().empty())
    fault(where.empty() ? key : where + "." + key, std::string("expected a text, found ") + v.kindName());
  return v.asString();
}

std::string address(const engine::Value& object, const std::string& key, const std::string& where) {
  std::string url = text(object, key, where), why;
  // The opener's own rule decides, and the reason it gives in `why` ends the message.
  if (!XdgUrlOpener::accepts(url, why)) fault(where.empty() ? key : where + "." + key, "\"" + url + "\": " + why);
  return url;
}

}  // namespace

LinkCatalog LinkCatalog::read(engine::ContentLibrary& content) {
  const engine::Value& root = content.file(kFile);
  if (!root.isObject()) fault("the file", "expected an object");
  LinkCatalog c;
  c.storePage = address(root, "storePage", "");
  c.developerPage = address(root, "developerPage", "");
  c.privacyPolicy = address(root, "privacyPolicy", "");
  const engine::Value& social = member(root, "social", "");
  c.socialNetwork = address(social, "network", "social");
  c.photoSharing = address(social, "photos", "social");
  c.videoChannel = address(social, "videos", "social");
  const engine::Value& games = member(root, "promotedGames", "");
  // The count has to match exactly, so a list too short is a fault as much as one too long. The
  // kind is tested first, so only a list is asked for its size.
  if (!games.isArray() || games.asArray().size() != kPromotedGames)
    fault("promotedGames", "expected a list of " + std::to_string(kPromotedGames) + " games");
  for (size_t i = 0; i < games.asArray().size(); ++i) {
    const engine::Value& g = games.asArray()[i];
    std::string where = "promotedGames[" + std::to_string(i) + "]";
    if (!g.isObject()) fault(where, "expected an object");
    // The values go in by position, so their order here matters. They are also read in this order,
    // so a game with several faults reports the first of name, url, image and card.
    c.promotedGames.push_back({text(g, "name", where), address(g, "url", where), text(g, "image", where),
                               text(g, "card", where)});
  }
  return c;
}

std::vector<std::string> LinkCatalog::check(engine::Engine& e) {
  engine::ContentFaults faults(e);
  faults.reading([&] {
    // read() throws at its first fault, so the pictures are looked at only when the whole file has
    // been read.
    LinkCatalog links = read(e.content());
    for (size_t i = 0; i < links.promotedGames.size(); ++i) {
      std::string where = std::string(kFile) + ": promotedGames[" + std::to_string(i) + "]";
      faults.sprite(where + ".image", links.promotedGames[i].image);
      faults.sprite(where + ".card", links.promotedGames[i].card);
    }
  });
  return faults.list();
}

}  // namespace platform
