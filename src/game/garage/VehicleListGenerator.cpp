/*
 * Turns one generator node into a plain object node whose children are prefab instances, one per
 * vehicle in the catalog. The node and its kit are checked against the key lists first, so a
 * misspelt key ends in an error. Then each catalog entry gets its own copy of the kit with the
 * "$vehicle" texts filled in, and its prefab and name are set on that copy.
 */
#include "game/garage/VehicleListGenerator.h"

#include "engine/scene/ContentLibrary.h"
#include "engine/scene/SceneBuilder.h"
#include "game/garage/GarageCatalog.h"

namespace game {

namespace {

const std::vector<std::string> kNodeKeys = {"generate", "path", "kit", "tag", "active", "position", "rotation",
                                            "scale", "components"};
const std::vector<std::string> kKitKeys = {"active", "tag",      "position",  "rotation", "scale",
                                           "set",    "components", "overrides", "children"};

[[noreturn]] void fail(const std::string& what) {
  throw engine::ContentError{std::string("garageVehicles: ") + what};
}

bool listed(const std::vector<std::string>& keys, const std::string& key) {
  for (const std::string& k : keys)
    if (k == key) return true;
  return false;
}

// Every "$vehicle" in the texts of v, replaced by the vehicle's path.
engine::Value substitute(const engine::Value& v, const std::string& path) {
  if (v.isString()) {
    std::string s = v.asString();
    static const std::string token = "$vehicle";
    // The search goes on behind the inserted path, so a path that itself held the token could not
    // loop for ever. With the path "Vehicles/Vehicle2", "$vehicle/Body" becomes
    // "Vehicles/Vehicle2/Body" and the next search starts at index 17.
    for (size_t at = s.find(token); at != std::string::npos; at = s.find(token, at + path.size()))
      s.replace(at, token.size(), path);
    return s;
  }
  if (v.isArray()) {
    engine::Value::Array out;
    for (const engine::Value& e : v.asArray()) out.push_back(substitute(e, path));
    return out;
  }
  if (v.isObject()) {
    engine::Value::Object out;
    // Only the values are substituted; a "$vehicle" inside a key stays as written.
    for (const auto& [k, e] : v.asObject()) out.emplace_back(k, substitute(e, path));
    return out;
  }
  return v;
}

const engine::Value& kitOf(const engine::Value& node, engine::ContentLibrary& content) {
  // Static because the function returns a reference, which must outlive the call.
  static const engine::Value none = engine::Value::Object{};
  const engine::Value* kit = node.find("kit");
  if (!kit) return none;
  if (kit->isString()) {
    std::string file = "kits/" + kit->asString() + ".json";
    if (!content.exists(file)) fail("unknown kit \"" + kit->asString() + "\" (" + file + ")");
    return content.file(file);
  }
  return *kit;
}

}  // namespace

engine::Value VehicleListGenerator::expand(const engine::Value& node, engine::ContentLibrary& content) {
  for (const auto& [key, value] : node.asObject())
    if (!listed(kNodeKeys, key)) fail("unknown key \"" + key + "\" (the node holds only the vehicles)");
  const engine::Value* path = node.find("path");
  // A trailing slash is refused because the object's name is what follows the last one, and it
  // would be empty.
  if (!path || !path->isString() || path->asString().empty() || path->asString().back() == '/')
    fail("\"path\" must say how references reach the node, e.g. \"Vehicles\"");
  const std::string& where = path->asString();
  const engine::Value& kit = kitOf(node, content);
  if (!kit.isObject()) fail("a kit must be an object of instance keys");
  for (const auto& [key, value] : kit.asObject())
    if (!listed(kKitKeys, key)) fail("unknown kit key \"" + key + "\"");

  GarageCatalog catalog = GarageCatalog::read(content);
  engine::Value out = engine::Value::Object{};
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so "Vehicles" is kept whole; for
  // "./Vehicles" the name starts at index 2.
  out.set("name", where.substr(where.rfind('/') + 1));
  for (const auto& [key, value] : node.asObject())
    if (key != "generate" && key != "path" && key != "kit") out.set(key, value);
  engine::Value::Array vehicles;
  for (size_t i = 0; i < catalog.vehicles.size(); ++i) {
    std::string name = "Vehicle" + std::to_string(i);
    engine::Value v = substitute(kit, where + "/" + name);
    // A kit cannot compete for these two keys, since kKitKeys allows neither.
    v.set("prefab", catalog.vehicles[i].prefab);
    v.set("name", name);
    vehicles.push_back(std::move(v));
  }
  out.set("children", std::move(vehicles));
  return out;
}

}  // namespace game
