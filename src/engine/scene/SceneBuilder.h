#pragma once
// Turns a scene file into objects of a Scene that is not yet live.
//
// An object node:
//   {"name": N, "tag": T, "active": B, "position": [x,y,z], "rotation": [x,y,z] (degrees),
//    "scale": [x,y,z] | s, "components": [{"type": TYPE, FIELD: VALUE, ...}], "children": [...]}
// A prefab instance (content/prefabs/NAME.json holds one object node):
//   {"prefab": NAME, ...object keys that replace the prefab root's...,
//    "set": {"TYPE": {FIELD: VALUE}}            fields of the root's components ("TYPE#1": the second),
//    "overrides": {"Child/Path": {"active", "tag", "position", "rotation", "scale", "set",
//                                 "components", "children"}}}
// A generated node: {"generate": NAME, ...}; the registered generator returns
// an object node (courses are written this way).
// References are object paths: "Root/Child" from the scene root, or inside a
// prefab file "./Child" ("." for the instance root itself); a reference to a
// component may add "#N" for the N-th of its type on the object ("Music#2",
// from 0; without it the first). A list field may
// be written short: {"childrenOf": PATH} for the children of an object (or
// {"childrenOf": PATH, "each": "Start"} for a child of each), and
// {"from": "garage.json", "list": "vehicles", "key": "price"} for a column of
// a content file's list (see expandList in Reflection.h).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Value.h"
#include "engine/scene/Reflection.h"

namespace engine {

class Scene;
class ContentLibrary;
class AssetLibrary;

struct BuildIssue {
  std::string file;
  std::string objectPath;
  std::string message;
  std::string text() const;
};

// A scene generator (Registry<SceneGenerator>): a node {"generate": NAME, ...}
// stands for the node its function returns.
struct SceneGenerator {
  // Throws ContentError on bad input.
  using Fn = std::function<Value(const Value& node, ContentLibrary& content)>;
  std::string name;
  Fn generate;
};

class SceneBuilder {
 public:
  SceneBuilder(ContentLibrary& content, AssetLibrary& assets) : content_(&content), assets_(&assets) {}
  // Every fault found is returned; the scene holds what could be built.
  std::vector<BuildIssue> build(const std::string& sceneFile, Scene& scene);

 private:
  struct Pending {
    Component* component;
    const FieldInfo* field;
    Value value;
    GameObject* base;  // root for "./" paths, or null
    std::string file;
  };
  class Resolver;

  GameObject* buildNode(const Value& node, Transform* parent, GameObject* base, const std::string& file, int depth);
  GameObject* buildPrefab(const Value& node, Transform* parent, GameObject* base, const std::string& file, int depth);
  void applyCommon(GameObject& o, const Value& node, const std::string& file, bool allowName);
  void addComponents(GameObject& o, const Value& list, GameObject* base, const std::string& file);
  void setFields(GameObject& o, Component& c, const Value& fields, GameObject* base, const std::string& file);
  void applySet(GameObject& o, const Value& set, GameObject* base, const std::string& file);
  void addChildren(GameObject& o, const Value& list, GameObject* base, const std::string& file, int depth);
  void checkKeys(const Value& node, const std::vector<const char*>& allowed, const std::string& file,
                 const std::string& where);
  void checkSiblings(const std::vector<Transform*>& children, const std::string& file);
  void issue(const std::string& file, const std::string& path, std::string message);

  ContentLibrary* content_;
  AssetLibrary* assets_;
  Scene* scene_ = nullptr;
  std::vector<Pending> pending_;
  std::vector<BuildIssue> issues_;
};

}  // namespace engine
