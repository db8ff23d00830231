#include "engine/scene/AssetLibrary.h"

#include "engine/scene/ContentLibrary.h"

namespace engine {

std::map<std::string, AssetKinds::Factory>& AssetKinds::all() {
  static std::map<std::string, Factory> kinds;
  return kinds;
}

const Value* AssetLibrary::manifest(const std::string& kind, std::string& error) {
  std::string file = "assets/" + kind + "s.json";
  if (!content_->exists(file)) {
    error = "no " + kind + " manifest (" + file + ")";
    return nullptr;
  }
  try {
    return &content_->file(file);
  } catch (const ContentError& e) {
    error = e.message;
    return nullptr;
  }
}

Asset* AssetLibrary::get(const std::string& kind, const std::string& name, std::string& error) {
  auto& byName = assets_[kind];
  if (auto it = byName.find(name); it != byName.end()) return it->second.get();
  auto factory = AssetKinds::all().find(kind);
  if (factory == AssetKinds::all().end()) {
    error = "unknown asset kind \"" + kind + "\"";
    return nullptr;
  }
  const Value* m = manifest(kind, error);
  if (!m) return nullptr;
  const Value* entry = m->find(name);
  if (!entry) {
    error = "unknown " + kind + " \"" + name + "\"";
    return nullptr;
  }
  std::unique_ptr<Asset> asset = factory->second(name, *entry, error);
  if (!asset) {
    error = kind + " \"" + name + "\": " + error;
    return nullptr;
  }
  return byName.emplace(name, std::move(asset)).first->second.get();
}

}  // namespace engine
