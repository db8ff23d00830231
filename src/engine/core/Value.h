#pragma once
// A plain tree of content values (null, bool, number, string, array, object):
// what scene files, field reflection and scenario scripts exchange, so that no
// layer above the engine needs a JSON library.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value {
 public:
  using Array = std::vector<Value>;
  // Object members keep their file order: content and transcripts stay stable.
  using Object = std::vector<std::pair<std::string, Value>>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data_(b) {}
  Value(int i) : data_(static_cast<double>(i)) {}
  Value(int64_t i) : data_(static_cast<double>(i)) {}
  Value(double d) : data_(d) {}
  Value(float f) : data_(static_cast<double>(f)) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(Array a) : data_(std::move(a)) {}
  Value(Object o) : data_(std::move(o)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
  bool isBool() const { return std::holds_alternative<bool>(data_); }
  bool isNumber() const { return std::holds_alternative<double>(data_); }
  bool isString() const { return std::holds_alternative<std::string>(data_); }
  bool isArray() const { return std::holds_alternative<Array>(data_); }
  bool isObject() const { return std::holds_alternative<Object>(data_); }

  bool asBool() const { return std::get<bool>(data_); }
  double asNumber() const { return std::get<double>(data_); }
  const std::string& asString() const { return std::get<std::string>(data_); }
  const Array& asArray() const { return std::get<Array>(data_); }
  Array& asArray() { return std::get<Array>(data_); }
  const Object& asObject() const { return std::get<Object>(data_); }
  Object& asObject() { return std::get<Object>(data_); }

  // Object access: nullptr when absent (or when this is not an object).
  const Value* find(const std::string& key) const;
  Value* find(const std::string& key);
  // Sets or replaces a member; turns a null value into an object first.
  void set(const std::string& key, Value v);
  bool erase(const std::string& key);

  const char* kindName() const;
  // Compact JSON text, numbers printed exactly enough to read back.
  std::string toJson() const;

 private:
  std::variant<std::monostate, bool, double, std::string, Array, Object> data_;
};

// Text of a number as scripts and transcripts print it: integers without a
// fraction, others with up to 9 significant digits.
std::string formatNumber(double d);
// JSON string literal of s, with quotes.
std::string quoteJson(const std::string& s);

}  // namespace engine
