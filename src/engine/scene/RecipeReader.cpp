/*
 * Reads a Value object by key, with a fallback for absent keys, and gathers what went wrong into
 * one error text instead of throwing. The typed getters go through take(), which notes the key as
 * seen, and mostly convert with the FieldCodec of the result type. After a fault they still return
 * a usable value, so a caller can read all keys in a row and test once. finish() must come after
 * the last read, since it reports keys that were not asked for.
 */
#include "engine/scene/RecipeReader.h"

#include <algorithm>

#include "engine/scene/Reflection.h"

namespace engine {

namespace {

// The codecs demand a LoadContext, but recipes have no scene to look things up in. This one turns
// any object or asset reference into an error.
class PlainValues : public LoadContext {
 public:
  GameObject* resolveObject(const std::string&, std::string& error) override {
    error = "references are not allowed here";
    return nullptr;
  }
  Asset* resolveAsset(const std::string&, const std::string&, std::string& error) override {
    error = "references are not allowed here";
    return nullptr;
  }
};

// Static because a RecipeReader keeps a pointer to its node; a temporary would leave it dangling.
const Value& emptyObject() {
  static const Value v = Value::Object{};
  return v;
}

}  // namespace

namespace {
// Joins a place and what lies in it: "parts[2]" and "size" give "parts[2]: size". An empty place
// adds no prefix.
std::string joinPath(const std::string& where, const std::string& key) {
  return where.empty() ? key : where + ": " + key;
}
}  // namespace

// Keeps a pointer to node, which must outlive the reader. A node that is not an object is a fault
// at once, and the getters then yield their fallbacks.
RecipeReader::RecipeReader(const Value& node, std::string where) : node_(&node), where_(std::move(where)) {
  if (!node.isObject()) fail("expected an object, found " + node.toJson());
}

// Later faults are dropped, so the error names the first cause and not what followed from it.
void RecipeReader::fail(const std::string& message) {
  if (error_.empty()) error_ = joinPath(where_, message);
}

// Notes the key even when it is absent, and may note it twice; finish() just tests for membership.
const Value* RecipeReader::take(const char* key) {
  if (!node_->isObject()) return nullptr;
  seen_.emplace_back(key);
  return node_->find(key);
}

// Converts through the codec and puts the quoted key before its message, as in "height": expected
// a number, found followed by the kind.
template <class T>
static bool readAs(RecipeReader& r, const char* key, const Value* v, T& out) {
  PlainValues none;
  std::string why;
  if (FieldCodec<T>::assign(out, *v, none, why)) return true;
  r.fail(std::string("\"") + key + "\": " + why);
  return false;
}

float RecipeReader::number(const char* key, float fallback) {
  const Value* v = take(key);
  float out = fallback;
  if (v && !readAs(*this, key, v, out)) return fallback;
  return out;
}

int RecipeReader::integer(const char* key, int fallback) {
  const Value* v = take(key);
  int32_t out = fallback;
  if (v && !readAs(*this, key, v, out)) return fallback;
  return out;
}

bool RecipeReader::flag(const char* key, bool fallback) {
  const Value* v = take(key);
  bool out = fallback;
  if (v && !readAs(*this, key, v, out)) return fallback;
  return out;
}

std::string RecipeReader::text(const char* key, const std::string& fallback) {
  const Value* v = take(key);
  std::string out = fallback;
  if (v && !readAs(*this, key, v, out)) return fallback;
  return out;
}

// An absent key returns the fallback without checking it against names. A value that is not a
// string takes the same error path as an unknown name.
int RecipeReader::choice(const char* key, const std::vector<std::string>& names, int fallback) {
  const Value* v = take(key);
  if (!v) return fallback;
  if (v->isString()) {
    auto it = std::find(names.begin(), names.end(), v->asString());
    if (it != names.end()) return static_cast<int>(it - names.begin());
  }
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
  fail(std::string("\"") + key + "\": expected one of " + list + ", found " + v->toJson());
  return fallback;
}

Vec2 RecipeReader::vec2(const char* key, Vec2 fallback) {
  const Value* v = take(key);
  Vec2 out = fallback;
  if (v && !readAs(*this, key, v, out)) return fallback;
  return out;
}

Vec3 RecipeReader::vec3(const char* key, Vec3 fallback) {
  const Value* v = take(key);
  if (v && v->isNumber()) {
    auto n = static_cast<float>(v->asNumber());
    return {n, n, n};
  }
  Vec3 out = fallback;
  if (v && !readAs(*this, key, v, out)) return fallback;
  return out;
}

Quat RecipeReader::euler(const char* key) {
  const Value* v = take(key);
  Quat out;
  if (v && !readAs(*this, key, v, out)) return {};
  return out;
}

bool RecipeReader::toColor(const Value& v, Color& out, std::string& error) {
  PlainValues none;
  return FieldCodec<Color>::assign(out, v, none, error);
}

Color RecipeReader::color(const char* key, Color fallback) {
  const Value* v = take(key);
  Color out = fallback;
  if (v && !readAs(*this, key, v, out)) return fallback;
  return out;
}

std::vector<float> RecipeReader::numbers(const char* key) {
  const Value* v = take(key);
  std::vector<float> out;
  if (!v) return out;
  if (!v->isArray()) {
    fail(std::string("\"") + key + "\": expected an array of numbers, found " + v->toJson());
    return out;
  }
  // One bad entry voids the whole list, so callers see an empty vector and not a shortened one.
  for (const Value& e : v->asArray()) {
    if (!e.isNumber()) {
      fail(std::string("\"") + key + "\": expected an array of numbers, found " + v->toJson());
      return {};
    }
    out.push_back(static_cast<float>(e.asNumber()));
  }
  return out;
}

std::vector<RecipeReader> RecipeReader::list(const char* key) {
  const Value* v = take(key);
  std::vector<RecipeReader> out;
  if (!v) return out;
  if (!v->isArray()) {
    fail(std::string("\"") + key + "\": expected an array, found " + v->toJson());
    return out;
  }
  // The child gets its full path here, such as "parts[2]". An entry that is not an object is a
  // fault of its child reader, which reaches this one through finish(child).
  for (size_t i = 0; i < v->asArray().size(); ++i) {
    std::string entry = key;
    entry += '[';
    entry += std::to_string(i);
    entry += ']';
    out.emplace_back(v->asArray()[i], joinPath(where_, entry));
  }
  return out;
}

// An absent member reads as an empty object, so the child's getters give their fallbacks and its
// finish() passes.
RecipeReader RecipeReader::object(const char* key) {
  const Value* v = take(key);
  return RecipeReader(v ? *v : emptyObject(), joinPath(where_, key));
}

// Unknown keys are looked for just when nothing else failed, so they never hide an earlier fault.
bool RecipeReader::finish() {
  if (node_->isObject() && error_.empty())
    for (const auto& [key, value] : node_->asObject())
      if (std::find(seen_.begin(), seen_.end(), key) == seen_.end()) {
        fail("unknown key \"" + key + "\"");
        break;
      }
  return ok();
}

// Copies the child's error as it is, because its path already starts with this reader's. The child
// is finished even if this reader has failed, but its error is then not taken over.
bool RecipeReader::finish(RecipeReader& child) {
  if (!child.finish() && error_.empty()) error_ = child.error();
  return ok();
}

}  // namespace engine
