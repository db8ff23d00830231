#pragma once
// Reads one entry of an asset manifest (a model's parts, a sprite's layers, a
// sound's notes) key by key. The first fault is kept with the path of the key
// it was found at; unknown keys are faults too, so misspellings do not pass.
//
//   RecipeReader r(entry, "");  // or the path of the entry inside a bigger one
//   float h = r.number("height", 1);
//   if (!r.finish()) error = r.error();
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {

class RecipeReader {
 public:
  RecipeReader(const Value& node, std::string where);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& where() const { return where_; }
  bool has(const char* key) const { return node_->isObject() && node_->find(key) != nullptr; }
  const Value& node() const { return *node_; }
  // The value under a key as written (nullptr when absent), for the caller to read.
  const Value* raw(const char* key) { return take(key); }

  float number(const char* key, float fallback);
  int integer(const char* key, int fallback);
  bool flag(const char* key, bool fallback);
  std::string text(const char* key, const std::string& fallback);
  // One of `names`; returns its index.
  int choice(const char* key, const std::vector<std::string>& names, int fallback);
  Vec2 vec2(const char* key, Vec2 fallback);
  Vec3 vec3(const char* key, Vec3 fallback);  // a number n gives [n, n, n]
  Quat euler(const char* key);                // Euler degrees [x, y, z]
  Color color(const char* key, Color fallback);
  std::vector<float> numbers(const char* key);
  // An array of objects, each read by its own reader ("parts[2]").
  std::vector<RecipeReader> list(const char* key);
  // An object member, read by its own reader (an empty one when absent).
  RecipeReader object(const char* key);

  // A colour as scene files write it ("#rrggbb(aa)" or [r, g, b(, a)]).
  static bool toColor(const Value& v, Color& out, std::string& error);

  // Checks that every key was read.
  bool finish();
  // Finishes a reader of list() or object() and keeps its fault as this one's.
  bool finish(RecipeReader& child);
  void fail(const std::string& message);  // a fault found by the caller

 private:
  const Value* take(const char* key);

  const Value* node_;
  std::string where_;
  std::string error_;
  std::vector<std::string> seen_;
};

}  // namespace engine
