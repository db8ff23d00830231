/*
 * Builds assets on first request and hands the same instance back afterwards. A request looks
 * among the assets already built, then for the registered factory of the kind, then for the entry
 * in the kind's merged manifest, which is itself put together once from the content folder. A step
 * that fails gives nullptr with `error` filled in, and the next request tries again.
 */
#include "engine/scene/AssetLibrary.h"

#include "engine/scene/ContentLibrary.h"

namespace engine {

const Value& AssetLibrary::manifest(const std::string& kind) {
  if (auto it = manifests_.find(kind); it != manifests_.end()) return it->second;
  Value merged = Value::Object{};
  std::map<std::string, std::string> origin;
  for (const std::string& file : content_->listFiles("assets", ".json")) {
    std::string base = file.substr(file.rfind('/') + 1);
    // For kind "sprite" the prefix is "sprites", so "assets/ui/sprites-menu.json" is taken and
    // "assets/sounds-level.json" is passed over.
    if (base.rfind(kind + "s", 0) != 0) continue;
    const Value& v = content_->file(file);
    if (!v.isObject()) throw ContentError{file + ": a manifest maps names to entries"};
    for (const auto& [name, entry] : v.asObject()) {
      if (auto dup = origin.find(name); dup != origin.end())
        throw ContentError{file + ": " + kind + " \"" + name + "\" is also named in " + dup->second};
      origin[name] = file;
      merged.set(name, entry);
    }
  }
  // Stored only once every file has merged, so a throw above leaves no partial manifest behind.
  return manifests_.emplace(kind, std::move(merged)).first->second;
}

Asset* AssetLibrary::get(const std::string& kind, const std::string& name, std::string& error) {
  auto& byName = assets_[kind];
  if (auto it = byName.find(name); it != byName.end()) return it->second.get();
  const AssetKind* factory = Registry<AssetKind>::global().find(kind);
  if (!factory) {
    error = "unknown asset kind \"" + kind + "\"";
    return nullptr;
  }
  const Value* entry = nullptr;
  try {
    entry = manifest(kind).find(name);
  } catch (const ContentError& e) {
    error = e.message;
    return nullptr;
  }
  if (!entry) {
    error = "unknown " + kind + " \"" + name + "\"";
    return nullptr;
  }
  std::unique_ptr<Asset> asset = factory->make(name, *entry, error);
  if (!asset) {
    error = kind + " \"" + name + "\": " + error;
    return nullptr;
  }
  return byName.emplace(name, std::move(asset)).first->second.get();
}

}  // namespace engine
