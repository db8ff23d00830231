/*
 * Expands two kinds of scene node from the vehicle list. `showroom` builds one child per vehicle
 * by copying the drawing parts out of its prefab; `panel` fills the selection script's lists, sets
 * the first name label and adds the measured stat bars. Both work on a copy of the authored node
 * and return it without its "generate" key. They meet only through object names: the panel refers
 * to the vehicles by the paths the showroom gives them.
 */
#include "game/garage/GarageGenerator.h"

#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneBuilder.h"
#include "game/garage/GarageCatalog.h"
#include "game/garage/MeasuredStats.h"
#include "game/garage/SceneNodes.h"

namespace game {

using engine::Value;

namespace {

// Components that only draw (renderers of every kind) stay in the showroom.
bool draws(const Value& component) {
  // The test goes through the type registry, so anything derived from Renderer counts. A type the
  // registry does not know is dropped like one that does not draw.
  const Value* type = component.find("type");
  if (!type || !type->isString()) return false;
  const engine::TypeInfo* renderer = engine::TypeRegistry::instance().find("Renderer");
  const engine::TypeInfo* t = engine::TypeRegistry::instance().find(type->asString());
  return renderer && t && t->isA(*renderer);
}

// A copy of a prefab's tree with only its drawing parts and poses; nested
// prefabs are taken as their own files say (their overrides are left out).
Value drawingParts(const Value& node, engine::ContentLibrary& content, int depth) {
  const Value* source = &node;
  // `depth` counts every child level, not only prefabs. From level 8 down a prefab reference is no
  // longer opened and the node keeps just what it holds itself, which ends the recursion for a
  // prefab that contains itself.
  if (const Value* prefab = node.find("prefab"); prefab && prefab->isString() && depth < 8)
    source = &content.file(content.prefabFile(prefab->asString()));
  Value out = Value::Object{};
  // The node's own name and pose win over the prefab's, key by key: a node with a "position" but
  // no "rotation" keeps its position and takes the rotation from the prefab file.
  for (const char* key : {"name", "position", "rotation", "scale"}) {
    const Value* v = node.find(key);
    if (!v) v = source->find(key);
    if (v) out.set(key, *v);
  }
  if (!out.find("name")) out.set("name", "Part");
  // Taken from the node alone; an "active" key at the prefab's root is not carried over.
  if (const Value* active = node.find("active")) out.set("active", *active);
  Value::Array components;
  if (const Value* list = source->find("components"); list && list->isArray())
    for (const Value& c : list->asArray())
      if (draws(c)) components.push_back(c);
  if (!components.empty()) out.set("components", std::move(components));
  Value::Array children;
  if (const Value* list = source->find("children"); list && list->isArray())
    for (const Value& c : list->asArray()) children.push_back(drawingParts(c, content, depth + 1));
  if (!children.empty()) out.set("children", std::move(children));
  return out;
}

}  // namespace

// Each vehicle starts as a bare node holding only a prefab reference, so its pose and parts all
// come from the prefab file. The finished list replaces any children the authored node had.
Value GarageGenerator::showroom(const Value& node, engine::ContentLibrary& content) {
  GarageCatalog catalog = GarageCatalog::read(content);
  Value out = node;
  out.erase("generate");
  Value::Array vehicles;
  for (size_t i = 0; i < catalog.vehicles.size(); ++i) {
    Value v = drawingParts(Value::Object{{"prefab", catalog.vehicles[i].prefab}}, content, 0);
    // Overwrites the prefab's own name. `panel` builds its "vehiclesArray" paths from the same
    // pattern, so the two must change together.
    v.set("name", "Vehicle" + std::to_string(i));
    if (i > 0) v.set("active", false);
    vehicles.push_back(std::move(v));
  }
  out.set("children", std::move(vehicles));
  return out;
}

namespace {

// Over each of the script's stat bars a bar of the same look showing the
// measured fill; the script's own bar, which moves by fixed steps, is drawn clear.
void measuredBars(Value& panel, const std::string& path, const Value& script, const std::vector<StatFills>& fills,
                  const std::string& where) {
  Value bars = Value::Object{{"type", "VehicleStatBars"}};
  const std::string prefix = path + "/";
  for (const char* stat : {"speed", "power", "acceleration", "stability"}) {
    const Value* ref = script.find(stat);
    // `rfind(prefix, 0) == 0` is a starts-with test. With the panel at "Canvas/Garage", a
    // reference "Canvas/Garage/Stats/Speed/Fill" is looked up as "Stats/Speed/Fill", and its row
    // below becomes "Canvas/Garage/Stats/Speed".
    Value* fill = ref && ref->isString() && ref->asString().rfind(prefix, 0) == 0
                      ? SceneNodes::descendant(panel, ref->asString().substr(prefix.size()))
                      : nullptr;
    if (!fill) throw engine::ContentError{where + ": " + stat + " must name a bar inside " + path};
    std::string row = ref->asString().substr(0, ref->asString().rfind('/'));
    Value* rowNode = SceneNodes::descendant(panel, row.substr(prefix.size()));
    // The copy is taken before the original is made transparent, so it keeps the authored colour.
    // `fill` points into the row's children and must not be used after `addChild`, which can move
    // them.
    Value measured = *fill;
    measured.set("name", "Measured");
    SceneNodes::component(*fill, "Image", where + ": " + ref->asString()).set("color", "#ffffff00");
    SceneNodes::addChild(*rowNode, std::move(measured));
    bars.set(stat, row + "/Measured");
    Value::Array list;
    for (const StatFills& f : fills)
      list.emplace_back(std::string(stat) == "speed"          ? f.speed
                        : std::string(stat) == "power"        ? f.power
                        : std::string(stat) == "acceleration" ? f.acceleration
                                                              : f.stability);
    bars.set(std::string(stat) + "Fills", std::move(list));
  }
  // This has to wait until the loop is done: `script` refers to an element of this same array, and
  // growing the array can move it. The list surely exists, since the script was found in it.
  Value* components = panel.find("components");
  components->asArray().push_back(std::move(bars));
}

}  // namespace

Value GarageGenerator::panel(const Value& node, engine::ContentLibrary& content) {
  const std::string where = "garagePanel";
  GarageCatalog catalog = GarageCatalog::read(content);
  Value out = node;
  out.erase("generate");
  // The path and the showroom key are inputs to the generator, so both are removed from the node
  // as they are read.
  std::string path = SceneNodes::takePath(out, where);
  Value showroom = SceneNodes::take(out, "showroom", where);
  if (!showroom.isString()) throw engine::ContentError{where + ": \"showroom\" must be the path of the vehicles"};

  // A live reference into `out`, so the writes below change the result directly. Nothing may be
  // added to the panel's component list while it is in use.
  Value& script = SceneNodes::component(out, "VehicleSelectionScript", where);
  Value::Array objects, prices, videos, names;
  // The four lists grow together, so entry i of each belongs to vehicle i.
  for (size_t i = 0; i < catalog.vehicles.size(); ++i) {
    const GarageVehicle& v = catalog.vehicles[i];
    objects.push_back(showroom.asString() + "/Vehicle" + std::to_string(i));
    prices.emplace_back(v.price);
    videos.emplace_back(v.videos);
    names.push_back(v.name);
  }
  // An authored list would be silently replaced by the lines below, so it is reported instead.
  for (const char* key : {"vehiclesArray", "vehiclesPrice", "totalVideoveh", "jeepName"})
    if (script.find(key)) throw engine::ContentError{where + ": " + key + " comes from " + GarageCatalog::kFile};
  script.set("vehiclesArray", std::move(objects));
  script.set("vehiclesPrice", std::move(prices));
  script.set("totalVideoveh", std::move(videos));
  script.set("jeepName", std::move(names));

  // The name label shows the first vehicle before any browsing.
  const Value* label = script.find("jeepnametxt");
  std::string prefix = path + "/";
  Value* labelNode = label && label->isString() && label->asString().rfind(prefix, 0) == 0
                         ? SceneNodes::descendant(out, label->asString().substr(prefix.size()))
                         : nullptr;
  if (!labelNode) throw engine::ContentError{where + ": jeepnametxt must name a label inside " + path};
  // Index 0 is valid because `GarageCatalog::read` refuses an empty list.
  SceneNodes::component(*labelNode, "Text", where + ": " + label->asString()).set("text", catalog.vehicles[0].name);
  // Comes last because it adds to the component list that `script` points into. Missing or
  // incomplete vehicle figures throw here, so the panel is not generated without them.
  measuredBars(out, path, script, MeasuredStats::fills(MeasuredStats::read(content, catalog)), where);
  return out;
}

}  // namespace game
