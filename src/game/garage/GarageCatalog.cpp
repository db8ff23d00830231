#include "game/garage/GarageCatalog.h"

#include <cmath>

#include "engine/core/Value.h"
#include "engine/scene/ContentLibrary.h"

namespace game {

namespace {

[[noreturn]] void fault(const std::string& where, const std::string& what) {
  throw engine::ContentError{std::string(GarageCatalog::kFile) + ": " + where + ": " + what};
}

std::string text(const engine::Value& entry, const char* key, const std::string& where) {
  const engine::Value* v = entry.find(key);
  if (!v || !v->isString() || v->asString().empty()) fault(where + "." + key, "expected a text");
  return v->asString();
}

int32_t count(const engine::Value& entry, const char* key, const std::string& where) {
  const engine::Value* v = entry.find(key);
  if (!v || !v->isNumber() || v->asNumber() < 0 || v->asNumber() > INT32_MAX ||
      v->asNumber() != std::floor(v->asNumber()))
    fault(where + "." + key, "expected a whole number from 0");
  return static_cast<int32_t>(v->asNumber());
}

}  // namespace

GarageCatalog GarageCatalog::read(engine::ContentLibrary& content) {
  const engine::Value& root = content.file(kFile);
  const engine::Value* list = root.find("vehicles");
  if (!list || !list->isArray() || list->asArray().empty()) fault("vehicles", "expected a list of vehicles");
  GarageCatalog c;
  for (size_t i = 0; i < list->asArray().size(); ++i) {
    const engine::Value& e = list->asArray()[i];
    std::string where = "vehicles[" + std::to_string(i) + "]";
    if (!e.isObject()) fault(where, "expected an object");
    for (const auto& [key, value] : e.asObject())
      if (key != "name" && key != "prefab" && key != "price" && key != "videos" && key != "sprite")
        fault(where, "unknown key \"" + key + "\"");
    GarageVehicle v{text(e, "name", where), text(e, "prefab", where), count(e, "price", where),
                    count(e, "videos", where), text(e, "sprite", where)};
    if (!content.exists(content.prefabFile(v.prefab)))
      fault(where + ".prefab", "unknown prefab \"" + v.prefab + "\" (" + content.prefabFile(v.prefab) + ")");
    c.vehicles.push_back(std::move(v));
  }
  return c;
}

}  // namespace game
