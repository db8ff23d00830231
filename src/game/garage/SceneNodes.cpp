/*
 * Builds and edits scene nodes as plain values, before any object exists. The first group returns
 * new component entries and nodes; the second finds or changes parts of a node the caller owns.
 * The lookups hand back references and pointers into that node, so callers can edit in place but
 * must not keep them once the array around them grows. Missing required parts throw a ContentError
 * that begins with the caller's own label, while `descendant` returns null and leaves the message
 * to its caller.
 */
#include "game/garage/SceneNodes.h"

#include "engine/scene/ContentLibrary.h"

namespace game {

using engine::Value;

Value SceneNodes::uiRect(engine::Vec2 position, engine::Vec2 size) {
  return Value::Object{{"type", "UiRect"}, {"position", Value::Array{position.x, position.y}},
                       {"size", Value::Array{size.x, size.y}}};
}

Value SceneNodes::image(const std::string& sprite) { return Value::Object{{"type", "Image"}, {"sprite", sprite}}; }

Value SceneNodes::text(const std::string& text, float fontSize) {
  return Value::Object{{"type", "Text"}, {"text", text}, {"fontSize", fontSize}, {"bold", true},
                       {"raycastTarget", false}};
}

Value SceneNodes::button(const std::string& target, const std::string& type, const std::string& handler) {
  return Value::Object{{"type", "Button"},
                       {"onClick", Value::Array{Value::Object{{"target", target}, {"type", type}, {"handler", handler}}}}};
}

Value SceneNodes::button(const std::string& target, const std::string& type, const std::string& handler, int arg) {
  Value b = button(target, type, handler);
  // The shorter overload has just made exactly one binding, so element 0 exists.
  b.find("onClick")->asArray()[0].set("arg", arg);
  return b;
}

Value SceneNodes::object(const std::string& name, Value::Array components, Value::Array children, bool active) {
  Value o = Value::Object{{"name", name}};
  // "active" and "children" are written only when they differ from the default, while "components"
  // is written even when empty.
  if (!active) o.set("active", false);
  o.set("components", std::move(components));
  if (!children.empty()) o.set("children", std::move(children));
  return o;
}

Value& SceneNodes::component(Value& node, const std::string& type, const std::string& where) {
  if (Value* list = node.find("components"); list && list->isArray())
    for (Value& c : list->asArray())
      if (const Value* t = c.find("type"); t && t->isString() && t->asString() == type) return c;
  throw engine::ContentError{where + ": the node needs a " + type + " component"};
}

// Takes one name per pass: for "A/B" the first finds child A, the second starts after the slash,
// finds B and stops. The node itself is not part of the path, and a missing step gives null.
Value* SceneNodes::descendant(Value& node, const std::string& relativePath) {
  Value* at = &node;
  size_t from = 0;
  while (from <= relativePath.size()) {
    size_t slash = relativePath.find('/', from);
    std::string name = relativePath.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    Value* children = at->find("children");
    Value* next = nullptr;
    // The search does not stop at a match, so among siblings of the same name the last one is
    // taken.
    if (children && children->isArray())
      for (Value& c : children->asArray())
        if (const Value* n = c.find("name"); n && n->isString() && n->asString() == name) next = &c;
    if (!next) return nullptr;
    at = next;
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return at;
}

void SceneNodes::addChild(Value& node, Value child) {
  Value* children = node.find("children");
  if (!children) {
    node.set("children", Value::Array{});
    // Looked up again because the pointer must lead to the list stored in the node, not to the
    // temporary passed in.
    children = node.find("children");
  }
  children->asArray().push_back(std::move(child));
}

std::string SceneNodes::takePath(Value& node, const std::string& generator) {
  Value path = take(node, "path", generator);
  if (!path.isString() || path.asString().empty())
    throw engine::ContentError{generator + ": \"path\" must be the object path of the generated node"};
  std::string p = path.asString();
  // "Canvas/Garage" gives "Garage"; a path without a slash is the name itself. An authored name
  // that differs is an error, since references made from the path would then miss the node.
  std::string name = p.substr(p.rfind('/') == std::string::npos ? 0 : p.rfind('/') + 1);
  if (const Value* n = node.find("name"); n && (!n->isString() || n->asString() != name))
    throw engine::ContentError{generator + ": \"name\" " + n->toJson() + " does not end the path \"" + p + "\""};
  node.set("name", name);
  return p;
}

Value SceneNodes::take(Value& node, const std::string& key, const std::string& generator) {
  Value* v = node.find(key);
  if (!v) throw engine::ContentError{generator + ": needs \"" + key + "\""};
  // Copied before the erase, because `v` points into the node.
  Value out = *v;
  node.erase(key);
  return out;
}

}  // namespace game
