#pragma once
// What the game renders from recipes (sprite pictures, sound samples), kept
// in the data folder's cache so that a later start reads it back instead of
// rendering it again. Each file is named after its recipe's text and holds
// that text, so a changed recipe renders afresh and a file that does not
// match (damaged, cut short, another recipe) is never used. Without a
// folder (headless runs, tests) nothing is kept. Safe from any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class RenderCache {
 public:
  // Where the files go ("" for nowhere); set before the first read or write.
  static void setFolder(const std::string& folder);
  static const std::string& folder();
  // The bytes kept for `recipe` of `kind` ("sprite", "sound"), if any.
  static std::optional<std::vector<uint8_t>> read(const std::string& kind, const std::string& recipe);
  // Keeps them; a failure only means the next start renders again.
  static void write(const std::string& kind, const std::string& recipe, const std::vector<uint8_t>& bytes);
};

}  // namespace engine
