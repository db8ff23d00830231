#pragma once
// Named assets (sprites, sound clips), created on first use from the
// manifests content/assets/<kind>s*.json ({"name": {entry}, ...}); each
// subsystem may keep its own file (sprites-menu.json, sounds-level.json).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Value.h"
#include "engine/scene/Asset.h"

namespace engine {

class ContentLibrary;

// A kind of asset (Registry<AssetKind>): its name and how one is made.
struct AssetKind {
  // Makes an asset from its manifest entry; returns nullptr with `error` set.
  using Factory = std::function<std::unique_ptr<Asset>(const std::string& name, const Value& entry, std::string& error)>;
  std::string name;
  Factory make;
};

class AssetLibrary {
 public:
  explicit AssetLibrary(ContentLibrary& content) : content_(&content) {}
  Asset* get(const std::string& kind, const std::string& name, std::string& error);
  template <class T>
  T* get(const std::string& name) {
    std::string error;
    return static_cast<T*>(get(T::kKind, name, error));
  }
  // Every entry of a kind, from all its manifest files. Throws ContentError
  // on an unreadable file or a name given twice.
  const Value& manifest(const std::string& kind);

 private:
  ContentLibrary* content_;
  std::map<std::string, Value> manifests_;
  std::map<std::string, std::map<std::string, std::unique_ptr<Asset>>> assets_;
};

}  // namespace engine
