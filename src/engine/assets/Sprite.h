#pragma once
// A picture for the UI, by name. The manifest entry says how it is drawn
// (file, or a generated picture); headless runs need only the name.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Value.h"
#include "engine/scene/Asset.h"

namespace engine {

class Sprite : public Asset {
 public:
  static constexpr const char* kKind = "sprite";
  Sprite(std::string name, Value entry) : Asset(std::move(name)), entry_(std::move(entry)) {}
  // The asset of a manifest entry; nullptr with `error` when its recipe is bad.
  static std::unique_ptr<Asset> fromEntry(const std::string& name, const Value& entry, std::string& error);
  const char* kind() const override { return kKind; }
  const Value& entry() const { return entry_; }  // the manifest entry, for the renderer

 private:
  Value entry_;
};

}  // namespace engine
