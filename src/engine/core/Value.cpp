/*
 * Finds and edits the members of an object by linear search, and prints any value as compact JSON.
 * Both set and the mutable find go through the const find, so they agree on which member a key
 * means. Printing recurses through arrays and objects and leaves strings and keys to quoteJson and
 * numbers to formatNumber.
 */
#include "engine/core/Value.h"

#include <cmath>
#include <cstdio>

namespace engine {

const Value* Value::find(const std::string& key) const {
  if (!isObject()) return nullptr;
  for (const auto& [k, v] : asObject())
    if (k == key) return &v;
  return nullptr;
}

Value* Value::find(const std::string& key) {
  return const_cast<Value*>(static_cast<const Value*>(this)->find(key));
}

// A replaced member keeps its place and a new one goes to the end, so the printed order is stable.
// On a value that is neither null nor an object, asObject throws std::bad_variant_access.
void Value::set(const std::string& key, Value v) {
  if (isNull()) data_ = Object{};
  if (Value* existing = find(key)) {
    *existing = std::move(v);
    return;
  }
  asObject().emplace_back(key, std::move(v));
}

bool Value::erase(const std::string& key) {
  if (!isObject()) return false;
  auto& o = asObject();
  for (auto it = o.begin(); it != o.end(); ++it)
    if (it->first == key) {
      // The erase invalidates the iterator, so the loop must end here.
      o.erase(it);
      return true;
    }
  return false;
}

const char* Value::kindName() const {
  // The numbers follow the order of the alternatives in data_; a change there must be made here
  // and in toJson too.
  switch (data_.index()) {
    case 0: return "null";
    case 1: return "bool";
    case 2: return "number";
    case 3: return "string";
    case 4: return "array";
    default: return "object";
  }
}

std::string formatNumber(double d) {
  // 3.0 prints as "3" and 0.25 as "0.25". From 1e15 up whole numbers take the other branch too:
  // 1e15 prints as "1e+15".
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", d);
    return buf;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", d);
  return buf;
}

std::string quoteJson(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string Value::toJson() const {
  switch (data_.index()) {
    case 0: return "null";
    case 1: return asBool() ? "true" : "false";
    case 2: return formatNumber(asNumber());
    case 3: return quoteJson(asString());
    case 4: {
      std::string out = "[";
      for (size_t i = 0; i < asArray().size(); ++i) {
        if (i) out += ',';
        out += asArray()[i].toJson();
      }
      return out + "]";
    }
    default: {
      std::string out = "{";
      bool first = true;
      for (const auto& [k, v] : asObject()) {
        if (!first) out += ',';
        out += quoteJson(k);
        out += ':';
        out += v.toJson();
        first = false;
      }
      return out + "}";
    }
  }
}

}  // namespace engine
