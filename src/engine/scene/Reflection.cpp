/*
 * Holds the table of component types and converts content values into their fields. Lookups by
 * name or C++ type go through the single TypeRegistry, and inherited fields and handlers are found
 * by walking base types in it. The codecs share one contract: true means the value was stored,
 * false means error says why. References are resolved through the LoadContext the caller passes
 * in, so the same codecs work with or without a scene. A handler binding joins both halves: it
 * resolves a component through the context and its handler through the table.
 */
#include "engine/scene/Reflection.h"

#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>

namespace engine {

// Gives the form a value should have, for messages. Enum names are joined, as in "Off|On", and
// arrays describe their element type in turn, as in "array of number".
std::string FieldType::describe() const {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "number";
    case FieldKind::String: return "string";
    case FieldKind::Vec2: return "[x, y]";
    case FieldKind::Vec3: return "[x, y, z]";
    case FieldKind::Quat: return "[x, y, z] degrees";
    case FieldKind::Color: return "colour";
    case FieldKind::Enum: {
      std::string out;
      for (size_t i = 0; i < enumNames.size(); ++i) out += (i ? "|" : "") + enumNames[i];
      return out;
    }
    case FieldKind::Object: return "object path";
    case FieldKind::Transform: return "transform path";
    case FieldKind::Component: return refType + " path";
    case FieldKind::Asset: return refType + " name";
    case FieldKind::Binding: return "handler binding";
    case FieldKind::Array: return "array of " + (element ? element->describe() : std::string("?"));
  }
  return "?";
}

// typeid(void) marks a type without a base. A base that is not registered gives nullptr as well,
// so walks up the chain simply end there.
const TypeInfo* TypeInfo::base() const {
  return baseType == typeid(void) ? nullptr : TypeRegistry::instance().find(baseType);
}

// Searches from the type itself upwards, so a derived type's field hides a base field of the same
// name. The pointer leads into the type's own vector.
const FieldInfo* TypeInfo::field(const std::string& fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (const FieldInfo& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

const HandlerInfo* TypeInfo::handler(const std::string& handlerName) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (const HandlerInfo& h : t->handlers)
      if (h.name == handlerName) return &h;
  return nullptr;
}

// Compares addresses, not names, which works because types are looked up in one registry. A type
// counts as its own kind.
bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == &other) return true;
  return false;
}

TypeRegistry& TypeRegistry::instance() {
  // Built on first use, so registration works even from code that runs during static
  // initialization.
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// The raw pointer is taken before the move and stays good, since growing types_ moves the
// unique_ptrs and not the TypeInfo objects. Adding a name or C++ type again redirects the lookup,
// while the earlier entry stays alive for those who hold it.
const TypeInfo& TypeRegistry::add(std::unique_ptr<TypeInfo> info) {
  const TypeInfo* t = info.get();
  types_.push_back(std::move(info));
  byName_[t->name] = t;
  byType_[t->cppType] = t;
  return *t;
}

// A binding without a target or handler does nothing, so an unset button needs no check by its
// caller.
void HandlerBinding::fire() const {
  if (target && handler) handler->call(*target, arg);
}

// ---- codecs ----

bool expectNumber(const Value& v, std::string& error) {
  if (v.isNumber()) return true;
  error = std::string("expected a number, found ") + v.kindName();
  return false;
}

// Can fail after writing some of out: a bad third entry leaves two floats written. The codecs
// below therefore read into a local array and fill the field once all entries are good.
bool readFloats(const Value& v, float* out, int n, std::string& error) {
  if (!v.isArray() || static_cast<int>(v.asArray().size()) != n) {
    error = "expected an array of " + std::to_string(n) + " numbers, found " + v.toJson();
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!expectNumber(v.asArray()[i], error)) return false;
    out[i] = static_cast<float>(v.asArray()[i].asNumber());
  }
  return true;
}

bool FieldCodec<bool>::assign(bool& out, const Value& v, LoadContext&, std::string& error) {
  if (!v.isBool()) {
    error = std::string("expected a bool, found ") + v.kindName();
    return false;
  }
  out = v.asBool();
  return true;
}

bool FieldCodec<int32_t>::assign(int32_t& out, const Value& v, LoadContext&, std::string& error) {
  if (!expectNumber(v, error)) return false;
  double d = v.asNumber();
  // The range is tested before the cast, because casting a double outside int32_t is undefined.
  // 3.0 passes and 3.5 does not; NaN fails too, as it never equals its floor.
  if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) {
    error = "expected a 32-bit integer, found " + formatNumber(d);
    return false;
  }
  out = static_cast<int32_t>(d);
  return true;
}

bool FieldCodec<float>::assign(float& out, const Value& v, LoadContext&, std::string& error) {
  if (!expectNumber(v, error)) return false;
  // A double such as 1e39 has no finite float, so it is refused here instead of being cast.
  if (std::fabs(v.asNumber()) > std::numeric_limits<float>::max()) {
    error = "expected a number a float can hold, found " + formatNumber(v.asNumber());
    return false;
  }
  out = static_cast<float>(v.asNumber());
  return true;
}

bool FieldCodec<double>::assign(double& out, const Value& v, LoadContext&, std::string& error) {
  if (!expectNumber(v, error)) return false;
  out = v.asNumber();
  return true;
}

bool FieldCodec<std::string>::assign(std::string& out, const Value& v, LoadContext&, std::string& error) {
  if (!v.isString()) {
    error = std::string("expected a string, found ") + v.kindName();
    return false;
  }
  out = v.asString();
  return true;
}

bool FieldCodec<Vec2>::assign(Vec2& out, const Value& v, LoadContext&, std::string& error) {
  float f[2];
  if (!readFloats(v, f, 2, error)) return false;
  out = {f[0], f[1]};
  return true;
}

bool FieldCodec<Vec3>::assign(Vec3& out, const Value& v, LoadContext&, std::string& error) {
  float f[3];
  if (!readFloats(v, f, 3, error)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

bool FieldCodec<Quat>::assign(Quat& out, const Value& v, LoadContext&, std::string& error) {
  float f[3];
  if (!readFloats(v, f, 3, error)) return false;
  out = Quat::euler(f[0], f[1], f[2]);
  return true;
}

// Several sets of Euler angles describe the same rotation, so the angles read back can differ from
// those that were written.
Value FieldCodec<Quat>::read(const Quat& q) {
  Vec3 e = q.eulerAngles();
  return Value::Array{e.x, e.y, e.z};
}

bool FieldCodec<Color>::assign(Color& out, const Value& v, LoadContext&, std::string& error) {
  if (v.isString()) {
    const std::string& s = v.asString();
    // Alpha starts at 255, so the six-digit form is opaque. "#ff8000" gives 255, 128 and 0, stored
    // as 1, about 0.502 and 0. A string of another length leaves n at 0 and is refused.
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    if (s.size() == 7 && s[0] == '#')
      n = std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b);
    else if (s.size() == 9 && s[0] == '#')
      n = std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a);
    if (n < 3) {
      error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"";
      return false;
    }
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return true;
  }
  if (v.isArray() && v.asArray().size() == 3) {
    float f[3];
    if (!readFloats(v, f, 3, error)) return false;
    out = {f[0], f[1], f[2], 1};
    return true;
  }
  // Whatever is neither a string nor an array of three ends here, and readFloats reports it unless
  // it holds exactly four numbers.
  float f[4];
  if (!readFloats(v, f, 4, error)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

// The default for contexts without content files: lists with "from" fail with this message unless
// the context overrides it.
const Value* LoadContext::contentFile(const std::string& path, std::string& error) {
  error = "content file \"" + path + "\" cannot be read here";
  return nullptr;
}

// The caller must pass an object. The result is a plain array whose entries are not converted yet;
// the element codec does that afterwards. out is written at the very end, so a failure leaves it
// as it was.
bool expandList(const Value& v, bool references, LoadContext& ctx, Value& out, std::string& error) {
  // Treats a missing key, a value that is not a string and an empty string alike, as not given.
  auto text = [&](const char* key) -> const std::string* {
    const Value* f = v.find(key);
    return f && f->isString() && !f->asString().empty() ? &f->asString() : nullptr;
  };
  for (const auto& [key, value] : v.asObject())
    if (key != "childrenOf" && key != "each" && key != "from" && key != "list" && key != "key") {
      error = "unknown key \"" + key + "\" of a list (childrenOf/each or from/list/key)";
      return false;
    }
  Value::Array items;
  // This form is tried first, so "childrenOf" wins if "from" is given too.
  if (const std::string* parent = text("childrenOf")) {
    if (!references) {
      error = "\"childrenOf\" lists references, and this list holds values";
      return false;
    }
    const std::string* each = text("each");
    GameObject* o = ctx.resolveObject(*parent, error);
    if (!o) return false;
    // Builds path strings, not pointers, for the element codec to resolve. With parent "Hud/Rows",
    // child "A" and each "Label" the entry is "Hud/Rows/A/Label". The list is a snapshot: children
    // added later are not in it.
    for (Transform* child : o->transform().children())
      items.push_back(*parent + "/" + child->gameObject().name() + (each ? "/" + *each : std::string()));
  } else if (const std::string* file = text("from")) {
    const std::string* list = text("list");
    const std::string* column = text("key");
    if (!list || !column) {
      error = "a list read from a file names its \"list\" and \"key\"";
      return false;
    }
    const Value* root = ctx.contentFile(*file, error);
    if (!root) return false;
    const Value* entries = root->find(*list);
    if (!entries || !entries->isArray()) {
      error = *file + " has no list \"" + *list + "\"";
      return false;
    }
    // Cells are copied as they stand, whatever their kind. An entry without the column fails the
    // whole list, which keeps item i in step with entry i of the file.
    for (size_t i = 0; i < entries->asArray().size(); ++i) {
      const Value* cell = entries->asArray()[i].find(*column);
      if (!cell) {
        error = *file + ": " + *list + "[" + std::to_string(i) + "] has no \"" + *column + "\"";
        return false;
      }
      items.push_back(*cell);
    }
  } else {
    error = "a list is an array, {\"childrenOf\": PATH} or {\"from\": FILE, \"list\": KEY, \"key\": COLUMN}";
    return false;
  }
  out = std::move(items);
  return true;
}

// Null is a valid way to clear a reference, so it succeeds with out set to nullptr. A path that
// cannot be resolved also leaves nullptr but returns false; callers must go by the result, not the
// pointer.
static bool resolvePath(const Value& v, GameObject*& out, LoadContext& ctx, std::string& error) {
  if (v.isNull()) {
    out = nullptr;
    return true;
  }
  if (!v.isString()) {
    error = std::string("expected an object path, found ") + v.kindName();
    return false;
  }
  out = ctx.resolveObject(v.asString(), error);
  return out != nullptr;
}

bool FieldCodec<GameObject*>::assign(GameObject*& out, const Value& v, LoadContext& ctx, std::string& error) {
  return resolvePath(v, out, ctx, error);
}

bool FieldCodec<Transform*>::assign(Transform*& out, const Value& v, LoadContext& ctx, std::string& error) {
  GameObject* o = nullptr;
  if (!resolvePath(v, o, ctx, error)) return false;
  // A null object has to be caught before transform() is called on it.
  out = o ? &o->transform() : nullptr;
  return true;
}

bool assignComponentRef(Component*& out, const TypeInfo& type, const Value& v, LoadContext& ctx,
                        std::string& error) {
  // "PATH#N": the N-th component of the type on the object (from 0), for an
  // object that carries several, as "set" names them.
  Value path = v;
  int nth = 0;
  if (v.isString()) {
    const std::string& text = v.asString();
    // The last '#' counts, and just when digits alone follow it: "Gun#2" splits into "Gun" and 2,
    // while "Gun#" and "Gun#a" stay whole as paths.
    size_t hash = text.rfind('#');
    if (hash != std::string::npos && hash + 1 < text.size() &&
        text.find_first_not_of("0123456789", hash + 1) == std::string::npos) {
      path = text.substr(0, hash);
      nth = std::atoi(text.c_str() + hash + 1);
    }
  }
  GameObject* o = nullptr;
  if (!resolvePath(path, o, ctx, error)) return false;
  if (!o) {
    out = nullptr;
    return true;
  }
  out = nullptr;
  // nth goes down on matching components alone, because the type test comes first. For a Light
  // with nth 1 among Mesh, Light, Light, the first Light lowers it to 0 and the second is taken.
  // Components of derived types count as matches.
  for (auto& c : o->components())
    if (c->type().isA(type) && nth-- == 0) {
      out = c.get();
      break;
    }
  // Reading v as a string is valid here, since an object was found and null or other kinds
  // returned earlier. path differs from v when a number was split off, which the message then
  // mentions.
  if (!out) {
    error = "reference \"" + v.asString() + "\" resolves to nothing: the object has no " + type.name +
            (path.asString() != v.asString() ? " of that number" : "");
    return false;
  }
  return true;
}

// Success needs its own flag because nullptr is also the proper result for a null value. The asset
// codec casts the result to the class of kind without a check, so resolveAsset must return an
// asset of that class.
Asset* assignAssetRef(const std::string& kind, const Value& v, LoadContext& ctx, std::string& error, bool& ok) {
  ok = true;
  if (v.isNull()) return nullptr;
  if (!v.isString()) {
    error = "expected a " + kind + " name, found " + v.kindName();
    ok = false;
    return nullptr;
  }
  Asset* a = ctx.resolveAsset(kind, v.asString(), error);
  ok = a != nullptr;
  return a;
}

bool FieldCodec<HandlerBinding>::assign(HandlerBinding& out, const Value& v, LoadContext& ctx, std::string& error) {
  const Value* target = v.find("target");
  const Value* type = v.find("type");
  const Value* handler = v.find("handler");
  if (!target || !type || !handler || !type->isString() || !handler->isString()) {
    error = "a binding needs \"target\", \"type\" and \"handler\", found " + v.toJson();
    return false;
  }
  // The type is looked up first, as both the target and the handler are searched by it.
  const TypeInfo* info = TypeRegistry::instance().find(type->asString());
  if (!info) {
    error = "unknown component type \"" + type->asString() + "\" in binding";
    return false;
  }
  Component* c = nullptr;
  if (!assignComponentRef(c, *info, *target, ctx, error)) return false;
  // A null target is fine for a plain component field, but a binding would have nothing to call.
  if (!c) {
    error = "binding has no target";
    return false;
  }
  // Searches base types too, so an inherited handler can be bound through a derived type. Its call
  // casts the component without a check, which the type match on the target above makes valid.
  const HandlerInfo* h = info->handler(handler->asString());
  if (!h) {
    error = "unknown handler \"" + handler->asString() + "\" of " + info->name;
    return false;
  }
  const Value* arg = v.find("arg");
  // Both directions are faults: a missing argument for a handler that takes one, and an argument
  // for one that does not.
  if (h->takesInt != (arg != nullptr)) {
    error = "handler " + info->name + "." + h->name + (h->takesInt ? " takes an integer \"arg\"" : " takes no argument");
    return false;
  }
  // The handler pointer leads into the registry's TypeInfo and the target belongs to its object;
  // the binding owns neither.
  out = {c, h, 0};
  if (arg) {
    int32_t a = 0;
    if (!FieldCodec<int32_t>::assign(a, *arg, ctx, error)) return false;
    out.arg = a;
  }
  return true;
}

}  // namespace engine
