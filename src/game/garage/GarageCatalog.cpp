/*
 * Turns garage.json into the vehicle list and stops at the first entry that breaks a rule. `read`
 * walks the entries in file order, so a vehicle's place in the file becomes its index, and the
 * small helpers above it throw through `fail` with the path of the bad value. `check` does the
 * same reading inside a fault collector and then looks up the picture names, which `read` leaves
 * untested.
 */
#include "game/garage/GarageCatalog.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Value.h"
#include "engine/runtime/ContentFaults.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ContentLibrary.h"

namespace game {

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw engine::ContentError{std::string(GarageCatalog::kFile) + ": " + where + ": " + what};
}

std::string word(const engine::Value& entry, const char* key, const std::string& where) {
  const engine::Value* v = entry.find(key);
  if (!v || !v->isString() || v->asString().empty()) fail(where + "." + key, "expected a non-empty text");
  return v->asString();
}

int32_t wholeNumber(const engine::Value& entry, const char* key, const std::string& where) {
  const engine::Value* v = entry.find(key);
  // Writing `!(x >= 0)` instead of `x < 0` turns away NaN too. The upper bound is tested before
  // the cast below, which is undefined for a number outside int32_t. So 3 passes, while -1 and 2.5
  // fail.
  if (!v || !v->isNumber() || !(v->asNumber() >= 0) || v->asNumber() > INT32_MAX ||
      v->asNumber() != std::floor(v->asNumber()))
    fail(where + "." + key, "expected a whole number from 0, found " + (v ? v->toJson() : std::string("nothing")));
  return static_cast<int32_t>(v->asNumber());
}

// Turns a misspelt key into an error that names it, where it would otherwise be ignored.
void onlyKeys(const engine::Value& o, const std::vector<std::string>& allowed, const std::string& where) {
  for (const auto& [key, value] : o.asObject()) {
    bool known = false;
    for (const std::string& a : allowed) known = known || a == key;
    if (!known) fail(where, "unknown key \"" + key + "\"");
  }
}

}  // namespace

GarageCatalog GarageCatalog::read(engine::ContentLibrary& content) {
  const engine::Value& root = content.file(kFile);
  const engine::Value* list = root.isObject() ? root.find("vehicles") : nullptr;
  // An empty list is refused here because the garage panel takes its first label from vehicle 0
  // without testing for one.
  if (!list || !list->isArray() || list->asArray().empty()) fail("vehicles", "expected a list of at least one vehicle");
  GarageCatalog catalog;
  for (size_t i = 0; i < list->asArray().size(); ++i) {
    const engine::Value& e = list->asArray()[i];
    std::string where = "vehicles[" + std::to_string(i) + "]";
    if (!e.isObject()) fail(where, "expected an object");
    onlyKeys(e, {"name", "prefab", "price", "videos", "sprite", "announcement"}, where);
    GarageVehicle v;
    v.name = word(e, "name", where);
    v.prefab = word(e, "prefab", where);
    v.price = wholeNumber(e, "price", where);
    v.videos = wholeNumber(e, "videos", where);
    v.sprite = word(e, "sprite", where);
    v.announcement = word(e, "announcement", where);
    if (!content.exists(content.prefabFile(v.prefab)))
      fail(where + ".prefab", "unknown prefab \"" + v.prefab + "\" (" + content.prefabFile(v.prefab) + ")");
    catalog.vehicles.push_back(std::move(v));
  }
  return catalog;
}

std::vector<std::string> GarageCatalog::check(engine::Engine& e) {
  engine::ContentFaults faults(e);
  faults.reading([&] {
    GarageCatalog catalog = read(e.content());
    // A throw from `read` skips this loop, so pictures are looked up only once the whole file
    // reads.
    for (size_t i = 0; i < catalog.vehicles.size(); ++i) {
      std::string where = std::string(kFile) + ": vehicles[" + std::to_string(i) + "]";
      faults.sprite(where + ".sprite", catalog.vehicles[i].sprite);
      faults.sprite(where + ".announcement", catalog.vehicles[i].announcement);
    }
  });
  return faults.list();
}

}  // namespace game
