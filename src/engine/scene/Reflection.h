#pragma once
// Reflection of component types: each type describes its scene name,
// serialized fields and public handlers once, in its own .cpp:
//
//   TREKMOOR_REGISTER(game::Rotor, "Rotor", t) {
//     t.FIELD(speed);                                  // set by scene files as "speed"
//     t.field("turn", &game::Rotor::turnSpeed_);       // a scene name of its own
//     t.readOnly("angle", &game::Rotor::angle);        // visible, not settable
//     t.handler("Stop", &game::Rotor::Stop);            // buttons, invoke(), scripts
//   }
//
// declares `TREKMOOR_REFLECT(Rotor)` in its class body so private fields can
// be listed, and is listed by its layer's register function
// (`types.add<game::Rotor>()`). The scene builder, button bindings,
// invocations by name, the content checker and the scenario runner all read
// this one table.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"
#include "engine/scene/Asset.h"
#include "engine/scene/GameObject.h"

namespace engine {

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Quat, Color, Enum, Object, Transform, Component, Asset, Binding, Array };

struct FieldType {
  FieldType(FieldKind k = FieldKind::Int, std::string ref = {}, std::vector<std::string> names = {})
      : kind(k), refType(std::move(ref)), enumNames(std::move(names)) {}
  FieldKind kind;
  std::string refType;                       // component type or asset kind of references
  std::vector<std::string> enumNames;        // Enum: names by value
  std::shared_ptr<const FieldType> element;  // Array
  std::string describe() const;
};

// What a field assignment needs from the scene being built.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // An object by path (absolute, or "./..." from the enclosing prefab root).
  virtual GameObject* resolveObject(const std::string& path, std::string& error) = 0;
  virtual Asset* resolveAsset(const std::string& kind, const std::string& name, std::string& error) = 0;
  // A content file by its path under the content root (lists read from data files).
  virtual const Value* contentFile(const std::string& path, std::string& error);
};

struct FieldInfo {
  std::string name;
  FieldType type;
  bool readOnly = false;
  std::function<bool(Component&, const Value&, LoadContext&, std::string& error)> assign;
  std::function<Value(const Component&)> read;  // scalars as values; references as null
  std::function<int(const Component&)> count;   // arrays: number of entries, else -1
  // References: the object referred to (entry `index` of an array field).
  std::function<GameObject*(const Component&, int index)> target;
};

struct HandlerInfo {
  std::string name;
  bool takesInt = false;
  std::function<void(Component&, int32_t)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index cppType = typeid(void);
  std::type_index baseType = typeid(void);  // registered base type, if any
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::function<bool(const Component&)> isInstance;
  std::vector<FieldInfo> fields;
  std::vector<HandlerInfo> handlers;

  const TypeInfo* base() const;
  const FieldInfo* field(const std::string& name) const;     // own or inherited
  const HandlerInfo* handler(const std::string& name) const;  // own or inherited
  bool isA(const TypeInfo& other) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();
  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index type) const;
  // The registered info of T; unregistered types (test helpers) get a plain entry.
  template <class T>
  const TypeInfo& of() {
    if (const TypeInfo* t = find(typeid(T))) return *t;
    auto info = std::make_unique<TypeInfo>();
    info->name = typeid(T).name();
    info->cppType = typeid(T);
    info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    return add(std::move(info));
  }
  const TypeInfo& add(std::unique_ptr<TypeInfo> info);
  // Adds component type C under the name and fields its TREKMOOR_REGISTER gives.
  template <class C>
  const TypeInfo& add();
  const std::map<std::string, const TypeInfo*>& byName() const { return byName_; }

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, const TypeInfo*> byName_;
  std::map<std::type_index, const TypeInfo*> byType_;
};

// A bound call of a component's handler, as buttons hold them: scene files
// write {"target": PATH, "type": TYPE, "handler": NAME, "arg": INT?}.
struct HandlerBinding {
  Component* target = nullptr;
  const HandlerInfo* handler = nullptr;
  int32_t arg = 0;
  void fire() const;
};

// ---- Field codecs: how each member type is read from content and shown. ----

template <class T, class Enable = void>
struct FieldCodec;  // no default: a field of an unsupported type fails to compile

bool expectNumber(const Value& v, std::string& error);
bool readFloats(const Value& v, float* out, int n, std::string& error);

template <>
struct FieldCodec<bool> {
  static FieldType type() { return {FieldKind::Bool}; }
  static bool assign(bool& out, const Value& v, LoadContext&, std::string& error);
  static Value read(const bool& b) { return b; }
};

template <>
struct FieldCodec<int32_t> {
  static FieldType type() { return {FieldKind::Int}; }
  static bool assign(int32_t& out, const Value& v, LoadContext&, std::string& error);
  static Value read(const int32_t& i) { return i; }
};

template <>
struct FieldCodec<float> {
  static FieldType type() { return {FieldKind::Float}; }
  static bool assign(float& out, const Value& v, LoadContext&, std::string& error);
  static Value read(const float& f) { return f; }
};

template <>
struct FieldCodec<double> {
  static FieldType type() { return {FieldKind::Float}; }
  static bool assign(double& out, const Value& v, LoadContext&, std::string& error);
  static Value read(const double& d) { return d; }
};

template <>
struct FieldCodec<std::string> {
  static FieldType type() { return {FieldKind::String}; }
  static bool assign(std::string& out, const Value& v, LoadContext&, std::string& error);
  static Value read(const std::string& s) { return s; }
};

template <>
struct FieldCodec<Vec2> {
  static FieldType type() { return {FieldKind::Vec2}; }
  static bool assign(Vec2& out, const Value& v, LoadContext&, std::string& error);
  static Value read(const Vec2& p) { return Value::Array{p.x, p.y}; }
};

template <>
struct FieldCodec<Vec3> {
  static FieldType type() { return {FieldKind::Vec3}; }
  static bool assign(Vec3& out, const Value& v, LoadContext&, std::string& error);
  static Value read(const Vec3& p) { return Value::Array{p.x, p.y, p.z}; }
};

template <>
struct FieldCodec<Quat> {  // written as Euler degrees [x, y, z]
  static FieldType type() { return {FieldKind::Quat}; }
  static bool assign(Quat& out, const Value& v, LoadContext&, std::string& error);
  static Value read(const Quat& q);
};

template <>
struct FieldCodec<Color> {  // [r, g, b(, a)] in 0..1 or "#rrggbb(aa)"
  static FieldType type() { return {FieldKind::Color}; }
  static bool assign(Color& out, const Value& v, LoadContext&, std::string& error);
  static Value read(const Color& c) { return Value::Array{c.r, c.g, c.b, c.a}; }
};

template <>
struct FieldCodec<GameObject*> {
  static FieldType type() { return {FieldKind::Object}; }
  static bool assign(GameObject*& out, const Value& v, LoadContext& ctx, std::string& error);
  static Value read(GameObject* const&) { return {}; }
  static GameObject* target(GameObject* const& o) { return o; }
};

template <>
struct FieldCodec<Transform*> {
  static FieldType type() { return {FieldKind::Transform}; }
  static bool assign(Transform*& out, const Value& v, LoadContext& ctx, std::string& error);
  static Value read(Transform* const&) { return {}; }
  static GameObject* target(Transform* const& t) { return t ? &t->gameObject() : nullptr; }
};

bool assignComponentRef(Component*& out, const TypeInfo& type, const Value& v, LoadContext& ctx,
                        std::string& error);

template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static FieldType type() { return {FieldKind::Component, TypeRegistry::instance().of<T>().name}; }
  static bool assign(T*& out, const Value& v, LoadContext& ctx, std::string& error) {
    Component* c = nullptr;
    if (!assignComponentRef(c, TypeRegistry::instance().of<T>(), v, ctx, error)) return false;
    out = dynamic_cast<T*>(c);
    return true;
  }
  static Value read(T* const&) { return {}; }
  static GameObject* target(T* const& c) { return c ? &c->gameObject() : nullptr; }
};

Asset* assignAssetRef(const std::string& kind, const Value& v, LoadContext& ctx, std::string& error, bool& ok);

template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static FieldType type() { return {FieldKind::Asset, T::kKind}; }
  static bool assign(T*& out, const Value& v, LoadContext& ctx, std::string& error) {
    bool ok = true;
    out = static_cast<T*>(assignAssetRef(T::kKind, v, ctx, error, ok));
    return ok;
  }
  static Value read(T* const& a) { return a ? Value(a->name()) : Value(); }
};

template <>
struct FieldCodec<HandlerBinding> {
  static FieldType type() { return {FieldKind::Binding}; }
  static bool assign(HandlerBinding& out, const Value& v, LoadContext& ctx, std::string& error);
  static Value read(const HandlerBinding&) { return {}; }
};

template <class T>
concept HasTarget = requires(const T& t) { FieldCodec<T>::target(t); };

// The two short forms of a list, written as an object:
//   {"childrenOf": PATH, "each": SUBPATH?}   references: the children of PATH in
//                                            order (or each child's SUBPATH)
//   {"from": FILE, "list": KEY, "key": COLUMN}  the COLUMN of every entry of the
//                                            list KEY of a content file
// Expands `v` into the plain array it stands for.
bool expandList(const Value& v, bool references, LoadContext& ctx, Value& out, std::string& error);

template <class E>
struct FieldCodec<std::vector<E>> {
  static FieldType type() {
    FieldType t{FieldKind::Array};
    t.element = std::make_shared<FieldType>(FieldCodec<E>::type());
    return t;
  }
  static bool assign(std::vector<E>& out, const Value& given, LoadContext& ctx, std::string& error) {
    Value expanded;
    if (given.isObject() && !expandList(given, HasTarget<E>, ctx, expanded, error)) return false;
    const Value& v = given.isObject() ? expanded : given;
    if (!v.isArray()) {
      error = std::string("expected an array, found ") + v.kindName();
      return false;
    }
    std::vector<E> items(v.asArray().size());
    for (size_t i = 0; i < items.size(); ++i) {
      if (!FieldCodec<E>::assign(items[i], v.asArray()[i], ctx, error)) {
        error = "entry " + std::to_string(i) + ": " + error;
        return false;
      }
    }
    out = std::move(items);
    return true;
  }
  static Value read(const std::vector<E>& items) {
    Value::Array a;
    for (const E& e : items) a.push_back(FieldCodec<E>::read(e));
    return a;
  }
};

// ---- Registration ----

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, C>);
    info_.baseType = typeid(B);
    return *this;
  }

  template <class M>
  TypeBuilder& field(const std::string& name, M C::*member) {
    return add<M>(name, [member](auto& c) -> auto& { return c.*member; }, false);
  }
  template <class M>
  TypeBuilder& readOnly(const std::string& name, M C::*member) {
    return add<M>(name, [member](auto& c) -> auto& { return c.*member; }, true);
  }
  // A member of a struct member, under a flat name of its own (a renderer's
  // material colour is written "color", not "material.color").
  template <class S, class M>
  TypeBuilder& field(const std::string& name, S C::*outer, M S::*inner) {
    return add<M>(name, [outer, inner](auto& c) -> auto& { return (c.*outer).*inner; }, false);
  }
  // A static member shown read-only (for scripts and tools).
  template <class M>
  TypeBuilder& staticField(const std::string& name, M* variable) {
    FieldInfo f;
    f.name = name;
    f.type = FieldCodec<M>::type();
    f.readOnly = true;
    f.read = [variable](const Component&) { return FieldCodec<M>::read(*variable); };
    f.count = [](const Component&) { return -1; };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // An enum member with its value names in order (value 0 first).
  template <class E>
  TypeBuilder& enumField(const std::string& name, E C::*member, std::vector<std::string> names) {
    static_assert(std::is_enum_v<E>);
    FieldInfo f;
    f.name = name;
    f.type = {FieldKind::Enum, {}, names};
    f.assign = [member, names](Component& c, const Value& v, LoadContext&, std::string& error) {
      int value = -1;
      if (v.isString()) {
        for (size_t i = 0; i < names.size(); ++i)
          if (names[i] == v.asString()) value = static_cast<int>(i);
      } else if (v.isNumber()) {
        value = static_cast<int>(v.asNumber());
      }
      if (value < 0 || value >= static_cast<int>(names.size())) {
        error = "expected one of " + FieldType{FieldKind::Enum, {}, names}.describe() + ", found " + v.toJson();
        return false;
      }
      static_cast<C&>(c).*member = static_cast<E>(value);
      return true;
    };
    f.read = [member](const Component& c) { return Value(static_cast<int>(static_cast<const C&>(c).*member)); };
    f.count = [](const Component&) { return -1; };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& handler(const std::string& name, void (C::*method)()) {
    info_.handlers.push_back({name, false, [method](Component& c, int32_t) { (static_cast<C&>(c).*method)(); }});
    return *this;
  }
  TypeBuilder& handler(const std::string& name, void (C::*method)(int32_t)) {
    info_.handlers.push_back({name, true, [method](Component& c, int32_t a) { (static_cast<C&>(c).*method)(a); }});
    return *this;
  }

 private:
  // `get` maps a C& to its M& and a const C& to its const M&.
  template <class M, class Get>
  TypeBuilder& add(const std::string& name, Get get, bool readOnly) {
    using Codec = FieldCodec<M>;
    FieldInfo f;
    f.name = name;
    f.type = Codec::type();
    f.readOnly = readOnly;
    f.assign = [get](Component& c, const Value& v, LoadContext& ctx, std::string& error) {
      return Codec::assign(get(static_cast<C&>(c)), v, ctx, error);
    };
    f.read = [get](const Component& c) { return Codec::read(get(static_cast<const C&>(c))); };
    f.count = [get](const Component& c) -> int {
      if constexpr (requires(const M& m) { m.size(); } && !std::is_same_v<M, std::string>)
        return static_cast<int>(get(static_cast<const C&>(c)).size());
      else
        return -1;
    };
    f.target = [get](const Component& c, int index) -> GameObject* {
      const M& m = get(static_cast<const C&>(c));
      if constexpr (HasTarget<M>) {
        return index < 0 ? FieldCodec<M>::target(m) : nullptr;
      } else if constexpr (requires { typename M::value_type; } && !std::is_same_v<M, std::string>) {
        using E = typename M::value_type;
        if constexpr (HasTarget<E>) {
          if (index >= 0 && index < static_cast<int>(m.size())) return FieldCodec<E>::target(m[index]);
        }
        return nullptr;
      } else {
        return nullptr;
      }
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeInfo& info_;
};

// A component type's name and fields, from the two static members that
// TREKMOOR_REFLECT declares in the class and TREKMOOR_REGISTER defines in its .cpp.
template <class C>
struct Reflection {
  static const char* name() { return C::reflectedName(); }
  static void describe(TypeBuilder<C>& t) { C::describeReflected(t); }
};

template <class C>
const TypeInfo& TypeRegistry::add() {
  auto info = std::make_unique<TypeInfo>();
  info->name = Reflection<C>::name();
  info->cppType = typeid(C);
  if constexpr (!std::is_abstract_v<C>) info->create = [] { return std::make_unique<C>(); };
  info->isInstance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
  TypeBuilder<C> builder(*info);
  Reflection<C>::describe(builder);
  return add(std::move(info));
}

}  // namespace engine

// In the class: declares what TREKMOOR_REGISTER defines (with the access of the
// section it stands in; Reflection reads them as a friend).
#define TREKMOOR_REFLECT(Class)                   \
  friend struct ::engine::Reflection<Class>;      \
  using ReflectedType = Class;                    \
  static const char* reflectedName();             \
  static void describeReflected(::engine::TypeBuilder<Class>& builder);

// Inside TREKMOOR_REGISTER: a field whose scene name is its member's name.
#define FIELD(member) field(#member, &ReflectedType::member)

#define TREKMOOR_REGISTER(Class, Name, builder)  \
  const char* Class::reflectedName() {           \
    return Name;                                 \
  }                                              \
  void Class::describeReflected([[maybe_unused]] engine::TypeBuilder<Class>& builder)

template <class T>
T* engine::GameObject::addComponent() {
  return static_cast<T*>(attach(std::make_unique<T>(), TypeRegistry::instance().of<T>()));
}
