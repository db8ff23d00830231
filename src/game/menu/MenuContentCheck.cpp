/*
 * Builds scenes pack by pack and gathers their content faults as lines of text. One fault list is
 * passed from check down to checkScene, which picks components by type name, runs checkReferences
 * on their reflected fields, then checkGarage, checkLevels or checkPromotions where the component
 * casts to a fitting class. The helpers append to that list and carry on after a fault, so one run
 * can report several. Promotion pictures are compared only when the link catalog could be read.
 */
#include "game/menu/MenuContentCheck.h"

#include <set>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"
#include "game/levelselect/LevelSelectionScreen.h"
#include "game/garage/VehicleSelectionScript.h"
#include "game/menu/MainMenuHandler.h"
#include "game/menu/SceneLoader.h"
#include "platform/links/LinkCatalog.h"

namespace game {

namespace {

// Matched against typeName(), so a component whose name is absent here is passed over by the
// garage, level and promotion checks as well as the reference check.
const std::set<std::string> kScreens = {"MainMenuHandler", "VehicleSelectionScript", "LevelSelectionHandler",
                                        "snowlevel",       "stuntlevelhandler",      "SceneLoader",
                                        "StoreHandler",    "testreward",             "Notificationtest"};

bool isReference(const engine::FieldType& t) {
  using K = engine::FieldKind;
  return t.kind == K::Object || t.kind == K::Transform || t.kind == K::Component || t.kind == K::Asset;
}

void checkReferences(const engine::Component& c, const std::string& where, std::vector<std::string>& faults) {
  // Climbs through the base types so that references declared in a parent class are checked too.
  for (const engine::TypeInfo* t = &c.type(); t; t = t->base()) {
    for (const engine::FieldInfo& f : t->fields) {
      std::string name = where + ": " + c.typeName() + "." + f.name;
      bool asset = f.type.kind == engine::FieldKind::Asset;
      if (isReference(f.type)) {
        // Assets are judged by the value read from the field, scene references by what they
        // resolve to; index -1 asks for the field itself, 0 and up for an array element.
        if (asset ? f.read(c).isNull() : !f.target(c, -1)) faults.push_back(name + " is not set");
      } else if (f.type.kind == engine::FieldKind::Array && isReference(*f.type.element)) {
        int n = f.count(c);
        // An empty array of references is itself a fault; arrays of other kinds are not looked at.
        if (n == 0) faults.push_back(name + " is empty");
        bool elementAsset = f.type.element->kind == engine::FieldKind::Asset;
        for (int i = 0; i < n; ++i) {
          bool unset = elementAsset ? f.read(c).asArray()[static_cast<size_t>(i)].isNull() : !f.target(c, i);
          if (unset) faults.push_back(name + "[" + std::to_string(i) + "] is not set");
        }
      }
    }
  }
}

void checkGarage(const VehicleSelectionScript& g, const std::string& where, std::vector<std::string>& faults) {
  size_t n = g.vehiclesArray.size();
  // The lists are paired by index. With 5 vehicles, 5 prices, 4 video targets and 5 names this
  // adds one fault giving all four counts.
  if (g.vehiclesPrice.size() != n || g.totalVideoveh.size() != n || g.jeepName.size() != n)
    faults.push_back(where + ": VehicleSelectionScript lists " + std::to_string(n) + " vehicles but " +
                     std::to_string(g.vehiclesPrice.size()) + " prices, " + std::to_string(g.totalVideoveh.size()) +
                     " video targets and " + std::to_string(g.jeepName.size()) + " names");
  // Runs even after a length fault, hence the bound test on totalVideoveh: with 5 prices and 4
  // targets, entry 4 is judged by its price alone.
  for (size_t i = 0; i < g.vehiclesPrice.size(); ++i)
    if (g.vehiclesPrice[i] < 0 || (i < g.totalVideoveh.size() && g.totalVideoveh[i] < 0))
      faults.push_back(where + ": VehicleSelectionScript: vehicle " + std::to_string(i) +
                       " has a negative price or video target");
}

void checkLevels(const LevelSelectionScreen& l, const std::string& where, std::vector<std::string>& faults) {
  size_t n = l.levelsArrayBtn.size();
  // Lists longer than the buttons pass; only shorter ones are a fault.
  if (l.WatchVideoBtn.size() < n || l.clickGlowImages.size() < n || l.completeImages.size() < n)
    faults.push_back(where + ": " + l.typeName() + " has " + std::to_string(n) +
                     " level buttons but fewer video buttons, glows or complete images");
  // Independent of the button count: 9 buttons with 9 complete images pass the test above and
  // still fail here.
  if (l.completeImages.size() < 10) faults.push_back(where + ": " + l.typeName() + " needs at least 10 complete images");
}

void checkPromotions(const std::vector<engine::Sprite*>& sprites, const platform::LinkCatalog& links, bool cards,
                     const std::string& name, std::vector<std::string>& faults) {
  // Stops at the end of the shorter list, so a difference in length is no fault here; an empty
  // slot has no name to compare and is passed over.
  for (size_t i = 0; i < sprites.size() && i < links.promotedGames.size(); ++i) {
    const std::string& want = cards ? links.promotedGames[i].card : links.promotedGames[i].image;
    if (sprites[i] && sprites[i]->name() != want)
      faults.push_back(name + "[" + std::to_string(i) + "] is \"" + sprites[i]->name() + "\" but promoted game " +
                       std::to_string(i) + " of " + platform::LinkCatalog::kFile + " shows \"" + want + "\"");
  }
}

void checkScene(engine::Engine& e, const engine::SceneEntry& entry, int index, std::vector<std::string>& faults) {
  engine::Scene scene(e.scheduler(), entry.name, index);
  engine::SceneBuilder builder(e.content(), e.assets());
  if (!builder.build(entry.file, scene).empty()) return;  // the scene check reports those
  std::optional<platform::LinkCatalog> links;
  try {
    links = platform::LinkCatalog::read(e.content());
  } catch (const engine::ContentError&) {  // reported by the services' check
  }
  for (const auto& o : scene.objects()) {
    std::string where = entry.file + ": " + o->path();
    for (const auto& c : o->components()) {
      if (!kScreens.count(c->typeName())) continue;
      checkReferences(*c, where, faults);
      if (auto* g = dynamic_cast<VehicleSelectionScript*>(c.get())) checkGarage(*g, where, faults);
      if (auto* l = dynamic_cast<LevelSelectionScreen*>(c.get())) checkLevels(*l, where, faults);
      // The checks above need no links, so they have already run when an unreadable catalog ends
      // the work on this component.
      if (!links) continue;
      if (auto* m = dynamic_cast<MainMenuHandler*>(c.get())) {
        checkPromotions(m->promImages, *links, false, where + ": MainMenuHandler.promImages", faults);
        checkPromotions(m->promcard, *links, true, where + ": MainMenuHandler.promcard", faults);
        if (m->promcard.size() != m->promImages.size())
          faults.push_back(where + ": MainMenuHandler.promcard and promImages must be of one length");
      }
      if (auto* s = dynamic_cast<SceneLoader*>(c.get()))
        checkPromotions(s->promImages, *links, false, where + ": SceneLoader.promImages", faults);
    }
  }
}

}  // namespace

std::vector<std::string> MenuContentCheck::check(engine::Engine& e) {
  std::vector<std::string> faults;  // garage.json has a check of its own
  for (const std::string& packName : e.content().packNames()) {
    const engine::Pack& pack = e.content().pack(packName);
    for (size_t i = 0; i < pack.scenes.size(); ++i) checkScene(e, pack.scenes[i], static_cast<int>(i), faults);
  }
  return faults;
}

}  // namespace game
