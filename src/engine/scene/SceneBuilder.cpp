// Scene building, in two passes:
//   1. buildNode / buildPrefab create every object and component and record
//      each field value as Pending (so references may point forward);
//   2. build() assigns the pending values in order, resolving paths and
//      assets, then checks sibling names.
#include "engine/scene/SceneBuilder.h"

#include <set>

#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Counts prefab and generator nesting, not plain children. Depth 24 still builds and 25 is
// reported, which ends a prefab that contains itself.
constexpr int kMaxDepth = 24;
// The key lists drive warnings only: a key outside the list is reported, and the node is still
// built. "generate" and "prefab" are missing here because buildNode branches off before it checks
// plain nodes.
const std::vector<const char*> kObjectKeys = {"name", "tag", "active", "position", "rotation", "scale", "components",
                                              "children"};
const std::vector<const char*> kPrefabKeys = {"prefab", "name", "tag",       "active",   "position", "rotation",
                                              "scale",  "set",  "components", "overrides", "children"};
// An override cannot rename its target, so "name" is reported as unknown here.
const std::vector<const char*> kOverrideKeys = {"active", "tag", "position", "rotation", "scale", "set",
                                                "components", "children"};
}  // namespace

// Gives "file: Root/Child: message", or "file: message" when the issue belongs to no object.
std::string BuildIssue::text() const { return file + ": " + (objectPath.empty() ? "" : objectPath + ": ") + message; }

// Answers the lookups a field's assign may need. It is made anew for each pending value, because
// the base object for relative paths differs between values, and it only borrows what it refers
// to.
class SceneBuilder::Resolver : public LoadContext {
 public:
  Resolver(Scene& scene, ContentLibrary& content, AssetLibrary& assets, GameObject* base)
      : scene_(scene), content_(content), assets_(assets), base_(base) {}
  // "." is the base itself, and "./Arm/Hand" loses its first two characters and is searched as
  // "Arm/Hand" below the base. Any other path starts at the scene's roots. On failure the result
  // is null and error says why.
  GameObject* resolveObject(const std::string& path, std::string& error) override {
    GameObject* o = nullptr;
    if (path == "." || path.rfind("./", 0) == 0) {
      if (!base_) {
        error = "relative path \"" + path + "\" outside a prefab";
        return nullptr;
      }
      if (path == ".") return base_;
      Transform* t = base_->transform().find(path.substr(2));
      o = t ? &t->gameObject() : nullptr;
    } else {
      o = scene_.find(path);
    }
    if (!o) error = "reference \"" + path + "\" resolves to nothing";
    return o;
  }
  Asset* resolveAsset(const std::string& kind, const std::string& name, std::string& error) override {
    return assets_.get(kind, name, error);
  }
  const Value* contentFile(const std::string& path, std::string& error) override {
    // A ContentError is turned into error text here, so that one bad file costs one field rather
    // than the whole build.
    try {
      if (!content_.exists(path)) {
        error = "no content file \"" + path + "\"";
        return nullptr;
      }
      return &content_.file(path);
    } catch (const ContentError& e) {
      error = e.message;
      return nullptr;
    }
  }

 private:
  Scene& scene_;
  ContentLibrary& content_;
  AssetLibrary& assets_;
  GameObject* base_;
};

void SceneBuilder::issue(const std::string& file, const std::string& path, std::string message) {
  issues_.push_back({file, path, std::move(message)});
}

void SceneBuilder::checkKeys(const Value& node, const std::vector<const char*>& allowed, const std::string& file,
                             const std::string& where) {
  // Callers must have made sure that node is an object.
  for (const auto& [key, value] : node.asObject()) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || key == a;
    if (!ok) issue(file, where, "unknown key \"" + key + "\"");
  }
}

// Problems are collected rather than thrown, and building goes on past them, so a scene with
// issues can still be partly filled. Only an unreadable scene file or a missing "objects" array
// stops the build before any object is made.
std::vector<BuildIssue> SceneBuilder::build(const std::string& sceneFile, Scene& scene) {
  scene_ = &scene;
  pending_.clear();
  issues_.clear();
  const Value* root = nullptr;
  try {
    root = &content_->file(sceneFile);
  } catch (const ContentError& e) {
    issue(sceneFile, "", e.message);
    return issues_;
  }
  const Value* objects = root->find("objects");
  if (!objects || !objects->isArray()) {
    issue(sceneFile, "", "a scene file needs an \"objects\" array");
    return issues_;
  }
  // Top-level nodes have no parent and no base, so a "./" reference written directly in the scene
  // file is reported as outside a prefab.
  for (const Value& node : objects->asArray()) buildNode(node, nullptr, nullptr, sceneFile, 0);

  // Order matters: a prefab's own values were queued before those of the instance's "set", so the
  // instance's value for the same field is assigned last.
  for (Pending& p : pending_) {
    Resolver resolver(scene, *content_, *assets_, p.base);
    std::string error;
    if (!p.field->assign(*p.component, p.value, resolver, error))
      issue(p.file, p.component->gameObject().path(), p.component->typeName() + "." + p.field->name + ": " + error);
  }
  pending_.clear();

  // Roots are held as objects but checkSiblings takes transforms, so the lambda converts them. The
  // check waits until now because an instance may rename its prefab's root.
  checkSiblings(scene.roots().empty() ? std::vector<Transform*>{} : [&] {
    std::vector<Transform*> r;
    for (GameObject* o : scene.roots()) r.push_back(&o->transform());
    return r;
  }(), sceneFile);
  for (auto& o : scene.objects()) checkSiblings(o->transform().children(), sceneFile);
  return issues_;
}

// Reports each repeat after the first, so three siblings of one name give two issues.
void SceneBuilder::checkSiblings(const std::vector<Transform*>& children, const std::string& file) {
  std::set<std::string> seen;
  for (Transform* c : children)
    if (!seen.insert(c->gameObject().name()).second)
      issue(file, c->gameObject().path(), "duplicate sibling name \"" + c->gameObject().name() + "\": its path is ambiguous");
}

// Picks the kind of node in a fixed order: "generate", then "prefab", then a plain object. Null
// means that this node was reported and not built; its siblings are not affected.
GameObject* SceneBuilder::buildNode(const Value& node, Transform* parent, GameObject* base, const std::string& file,
                                    int depth) {
  // The node has no usable name yet, so issues point to its parent, as in "Root/Arm/?".
  std::string where = parent ? parent->gameObject().path() + "/?" : "?";
  if (!node.isObject()) {
    issue(file, where, std::string("an object node must be an object, found ") + node.kindName());
    return nullptr;
  }
  if (depth > kMaxDepth) {
    issue(file, where, "prefabs nest too deep (a prefab that contains itself?)");
    return nullptr;
  }
  if (const Value* gen = node.find("generate")) {
    const SceneGenerator* it = gen->isString() ? Registry<SceneGenerator>::global().find(gen->asString()) : nullptr;
    if (!it) {
      issue(file, where, "unknown generator " + gen->toJson());
      return nullptr;
    }
    try {
      // The generator's result is treated like any written node, so it may itself be a prefab or
      // another "generate". The added depth makes such a chain end, and the longer file label
      // shows which generator an issue came from.
      return buildNode(it->generate(node, *content_), parent, base, file + " (" + gen->asString() + ")", depth + 1);
    } catch (const ContentError& e) {
      issue(file, where, e.message);
      return nullptr;
    }
  }
  if (node.find("prefab")) return buildPrefab(node, parent, base, file, depth);

  checkKeys(node, kObjectKeys, file, where);
  const Value* name = node.find("name");
  if (!name || !name->isString() || name->asString().empty()) {
    issue(file, where, "an object needs a \"name\"");
    return nullptr;
  }
  GameObject* o = scene_->createObject(name->asString(), parent);
  applyCommon(*o, node, file, false);
  // Components come before children, so an object's own fields are also queued ahead of its
  // children's.
  if (const Value* comps = node.find("components")) addComponents(*o, *comps, base, file);
  if (const Value* children = node.find("children")) addChildren(*o, *children, base, file, depth);
  return o;
}

// Builds in two layers: first the prefab file's content, then the changes given by the instance.
// Both work on the same object, but "./" paths in the first start at this instance and those in
// the second at the base of the place that uses it.
GameObject* SceneBuilder::buildPrefab(const Value& node, Transform* parent, GameObject* base, const std::string& file,
                                      int depth) {
  std::string where = parent ? parent->gameObject().path() + "/?" : "?";
  checkKeys(node, kPrefabKeys, file, where);
  const Value* prefab = node.find("prefab");
  if (!prefab->isString()) {
    issue(file, where, "\"prefab\" must name a prefab");
    return nullptr;
  }
  std::string prefabFile = content_->prefabFile(prefab->asString());
  const Value* prefabNode = nullptr;
  try {
    if (!content_->exists(prefabFile)) {
      issue(file, where, "unknown prefab \"" + prefab->asString() + "\" (" + prefabFile + ")");
      return nullptr;
    }
    prefabNode = &content_->file(prefabFile);
  } catch (const ContentError& e) {
    issue(file, where, e.message);
    return nullptr;
  }
  // The prefab's own "./" paths are relative to this instance's root. Build
  // the root first so that it can serve as their base.
  if (!prefabNode->isObject() || prefabNode->find("prefab") || prefabNode->find("generate")) {
    // This limits the root node only. Prefabs and generators may still appear among its children.
    issue(prefabFile, "", "a prefab file holds one plain object node");
    return nullptr;
  }
  checkKeys(*prefabNode, kObjectKeys, prefabFile, "");
  const Value* pname = prefabNode->find("name");
  // The prefab's own name is the default, and its reference name stands in if it has none. The
  // instance's "name" can replace either one below.
  std::string name = pname && pname->isString() ? pname->asString() : prefab->asString();
  GameObject* o = scene_->createObject(name, parent);
  std::string inFile = prefabFile + " (in " + file + ")";
  applyCommon(*o, *prefabNode, inFile, false);
  if (const Value* comps = prefabNode->find("components")) addComponents(*o, *comps, o, inFile);
  // Only the prefab's own children count as one level deeper; children written at the instance
  // keep the depth of their surroundings.
  if (const Value* children = prefabNode->find("children")) addChildren(*o, *children, o, inFile, depth + 1);

  // Then what the instance says, with the instance site's base.
  applyCommon(*o, node, file, true);
  // Applied before the instance's own components are added, so "set" can only reach components
  // that came with the prefab.
  if (const Value* set = node.find("set")) applySet(*o, *set, base, file);
  if (const Value* comps = node.find("components")) addComponents(*o, *comps, base, file);
  if (const Value* overrides = node.find("overrides")) {
    if (!overrides->isObject()) {
      issue(file, o->path(), "\"overrides\" must map child paths to changes");
    } else {
      for (const auto& [path, change] : overrides->asObject()) {
        // Paths start at the instance's root. The instance's own "children" are added after this
        // loop, so an override cannot name them.
        Transform* t = o->transform().find(path);
        if (!t) {
          issue(file, o->path(), "override of \"" + path + "\": no such child in prefab " + prefab->asString());
          continue;
        }
        if (!change.isObject()) {
          issue(file, t->gameObject().path(), "an override must be an object");
          continue;
        }
        checkKeys(change, kOverrideKeys, file, t->gameObject().path());
        applyCommon(t->gameObject(), change, file, false);
        if (const Value* set = change.find("set")) applySet(t->gameObject(), *set, base, file);
        if (const Value* comps = change.find("components")) addComponents(t->gameObject(), *comps, base, file);
        if (const Value* children = change.find("children")) addChildren(t->gameObject(), *children, base, file, depth);
      }
    }
  }
  if (const Value* children = node.find("children")) addChildren(*o, *children, base, file, depth);
  return o;
}

// A missing key leaves the object as it is, which lets an instance or override restate only what
// differs. A value of the wrong type is reported and also changes nothing.
void SceneBuilder::applyCommon(GameObject& o, const Value& node, const std::string& file, bool allowName) {
  auto bad = [&](const char* key, const std::string& expected) {
    issue(file, o.path(), std::string("\"") + key + "\" must be " + expected);
  };
  // Only a prefab instance passes true. Plain objects and prefab roots got their name when they
  // were created.
  if (allowName)
    if (const Value* n = node.find("name")) {
      if (n->isString() && !n->asString().empty()) o.setName(n->asString());
      else bad("name", "a non-empty string");
    }
  if (const Value* tag = node.find("tag")) {
    if (tag->isString()) o.setTag(tag->asString());
    else bad("tag", "a string");
  }
  if (const Value* active = node.find("active")) {
    if (active->isBool()) o.setActive(active->asBool());
    else bad("active", "true or false");
  }
  std::string error;
  if (const Value* p = node.find("position")) {
    float f[3];
    if (readFloats(*p, f, 3, error)) o.transform().setLocalPosition({f[0], f[1], f[2]});
    else bad("position", "[x, y, z]");
  }
  if (const Value* r = node.find("rotation")) {
    float f[3];
    if (readFloats(*r, f, 3, error)) o.transform().setLocalRotation(Quat::euler(f[0], f[1], f[2]));
    else bad("rotation", "[x, y, z] in degrees");
  }
  if (const Value* s = node.find("scale")) {
    float f[3];
    // A single number scales evenly: 2 becomes {2, 2, 2}.
    if (s->isNumber()) {
      float k = static_cast<float>(s->asNumber());
      o.transform().setLocalScale({k, k, k});
    } else if (readFloats(*s, f, 3, error)) {
      o.transform().setLocalScale({f[0], f[1], f[2]});
    } else {
      bad("scale", "a number or [x, y, z]");
    }
  }
}

void SceneBuilder::addComponents(GameObject& o, const Value& list, GameObject* base, const std::string& file) {
  if (!list.isArray()) {
    issue(file, o.path(), "\"components\" must be an array");
    return;
  }
  // A bad entry is reported and skipped, and the remaining components are still added.
  for (const Value& c : list.asArray()) {
    const Value* type = c.find("type");
    if (!type || !type->isString()) {
      issue(file, o.path(), "a component needs a \"type\", found " + c.toJson());
      continue;
    }
    const TypeInfo* info = TypeRegistry::instance().find(type->asString());
    if (!info) {
      issue(file, o.path(), "unknown component type \"" + type->asString() + "\"");
      continue;
    }
    // A type without a create function can serve as a base in "set" lookups, but cannot be added.
    if (!info->create) {
      issue(file, o.path(), "component type \"" + type->asString() + "\" is abstract");
      continue;
    }
    Component* comp = o.addComponent(*info);
    setFields(o, *comp, c, base, file);
  }
}

// Checks names now but leaves the values for later, since a reference may point to an object that
// is not built yet.
void SceneBuilder::setFields(GameObject& o, Component& c, const Value& fields, GameObject* base,
                             const std::string& file) {
  if (!fields.isObject()) {
    issue(file, o.path(), c.typeName() + ": fields must be an object");
    return;
  }
  for (const auto& [key, value] : fields.asObject()) {
    // addComponents passes the whole component entry, so its "type" turns up among the fields.
    if (key == "type") continue;
    // Applied at once instead of queued: it needs no lookup and goes through setEnabled, not
    // through a registered field.
    if (key == "enabled") {
      if (value.isBool()) c.setEnabled(value.asBool());
      else issue(file, o.path(), c.typeName() + ".enabled: expected a bool");
      continue;
    }
    const FieldInfo* f = c.type().field(key);
    if (!f) {
      issue(file, o.path(), "unknown field \"" + key + "\" of " + c.typeName());
      continue;
    }
    // Rejected here, so build() can call assign on every pending entry without testing it.
    if (f->readOnly || !f->assign) {
      issue(file, o.path(), c.typeName() + "." + key + " is not set by content");
      continue;
    }
    // The component's address is kept until the second pass, and base and file travel along so
    // that paths and messages still fit the place where the value was written.
    pending_.push_back({&c, f, value, base, file});
  }
}

void SceneBuilder::applySet(GameObject& o, const Value& set, GameObject* base, const std::string& file) {
  if (!set.isObject()) {
    issue(file, o.path(), "\"set\" must map component types to fields");
    return;
  }
  for (const auto& [key, fields] : set.asObject()) {
    std::string typeName = key;
    int nth = 0;
    // "Light#1" means the second match, counting from 0. Without "#", or with no digits after it,
    // the first match is taken.
    if (size_t hash = key.find('#'); hash != std::string::npos) {
      typeName = key.substr(0, hash);
      nth = std::atoi(key.c_str() + hash + 1);
    }
    const TypeInfo* info = TypeRegistry::instance().find(typeName);
    Component* target = nullptr;
    // Subtypes match too, and nth drops only on a match. For "Light#1" on Light, Mesh, Light: the
    // first Light tests 1 and leaves 0, Mesh does not count, and the second Light tests 0 and is
    // chosen.
    if (info)
      for (auto& c : o.components())
        if (c->type().isA(*info) && nth-- == 0) {
          target = c.get();
          break;
        }
    // An unknown type name and too high an index end here as well, with the same message.
    if (!target) {
      issue(file, o.path(), "\"set\" names " + key + ", which the object does not have");
      continue;
    }
    setFields(o, *target, fields, base, file);
  }
}

void SceneBuilder::addChildren(GameObject& o, const Value& list, GameObject* base, const std::string& file,
                               int depth) {
  if (!list.isArray()) {
    issue(file, o.path(), "\"children\" must be an array");
    return;
  }
  // The depth is passed on unchanged, so plain nesting never reaches the limit. A child that fails
  // returns null, which is ignored here because its issue is already recorded.
  for (const Value& child : list.asArray()) buildNode(child, &o.transform(), base, file, depth);
}

}  // namespace engine
