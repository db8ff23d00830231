#pragma once
// The game's content with some scene files changed, for figures that set a
// scene beside a variant of itself: a temporary folder that links every
// file of the content folder but the changed ones, removed at the end.
#include <functional>
#include <string>

#include "engine/core/Value.h"

namespace bench {

class ContentVariant {
 public:
  ContentVariant();
  ~ContentVariant();
  ContentVariant(const ContentVariant&) = delete;
  ContentVariant& operator=(const ContentVariant&) = delete;

  // A new scene file `name` made from the content's scene file `from`
  // (relative to the content root) by `change`; it joins the pack "bench"
  // with the main pack's scenes.
  void addScene(const std::string& name, const std::string& from, const std::function<void(engine::Value&)>& change);
  const std::string& root() const { return root_; }

 private:
  void writePack();
  std::string root_;
  std::vector<std::string> added_;
};

}  // namespace bench
