#pragma once
// Pieces of scene-file nodes for the generators of the menu's panels: UI
// boxes, pictures, labels and button bindings, and lookups in an authored
// node (its component entry of a type, a descendant by path). The
// generators take an authored node and add what repeats, so a panel's look
// stays in the scene file while its lists come from content.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace game {

class SceneNodes {
 public:
  using Value = engine::Value;

  static Value uiRect(engine::Vec2 position, engine::Vec2 size);
  static Value image(const std::string& sprite);
  static Value text(const std::string& text, float fontSize);
  // A button calling `handler` of the component of `type` at `target`.
  static Value button(const std::string& target, const std::string& type, const std::string& handler);
  static Value button(const std::string& target, const std::string& type, const std::string& handler, int arg);
  static Value object(const std::string& name, Value::Array components, Value::Array children = {},
                      bool active = true);

  // The node's entry of the first component of `type`, or a ContentError.
  static Value& component(Value& node, const std::string& type, const std::string& where);
  // The descendant of `node` at `relativePath` ("A/B"), or nullptr.
  static Value* descendant(Value& node, const std::string& relativePath);
  // Appends to the node's children.
  static void addChild(Value& node, Value child);
  // The generated node's "path" key: checked against its name (taken from
  // the path when absent) and removed. Returns the path.
  static std::string takePath(Value& node, const std::string& generator);
  // Removes a key the generator consumed; a ContentError when it is missing.
  static Value take(Value& node, const std::string& key, const std::string& generator);
};

}  // namespace game
