#pragma once
// The game's content folder: packs (ordered scene lists), scene files,
// prefabs and asset manifests, read as Value trees and cached.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

struct SceneEntry {
  std::string name;
  std::string file;  // relative to the content root
};

struct Pack {
  std::string name;
  std::vector<SceneEntry> scenes;  // build order: index 0 first
  int indexOf(const std::string& scene) const;
};

// Raised for unreadable or malformed content; the message names the file
// (and line, for syntax errors).
struct ContentError {
  std::string message;
};

class ContentLibrary {
 public:
  explicit ContentLibrary(std::string root);
  const std::string& root() const { return root_; }

  // A JSON file under the root, parsed once. Throws ContentError.
  const Value& file(const std::string& relativePath);
  bool exists(const std::string& relativePath) const;
  // A relative path that stays under the root (no "..", not absolute).
  static bool inside(const std::string& relativePath);
  std::string absolute(const std::string& relativePath) const { return root_ + "/" + relativePath; }

  const Pack& pack(const std::string& name);  // content/packs/NAME.json
  std::vector<std::string> packNames() const;
  std::string prefabFile(const std::string& name) const { return "prefabs/" + name + ".json"; }
  // Every file under a folder of the root with the given ending, sorted.
  std::vector<std::string> listFiles(const std::string& folder, const std::string& ending) const;

 private:
  std::string root_;
  std::map<std::string, Value> files_;
  std::map<std::string, Pack> packs_;
};

// Reads JSON text into a Value; on a syntax error throws ContentError naming
// `origin` and the line.
Value parseJson(const std::string& text, const std::string& origin);

}  // namespace engine
