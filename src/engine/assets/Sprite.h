#pragma once
// A picture for the UI, by name. The manifest entry says how it is drawn
// (file, or a generated picture); headless runs need only the name.
#include "engine/scene/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {

class Sprite : public Asset {
 public:
  static constexpr const char* kKind = "sprite";
  Sprite(std::string name, Value entry) : Asset(std::move(name)), entry_(std::move(entry)) {}
  const char* kind() const override { return kKind; }
  const Value& entry() const { return entry_; }  // the manifest entry, for the renderer

 private:
  Value entry_;
};

}  // namespace engine
