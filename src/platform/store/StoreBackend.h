#pragma once
// Where the settings store keeps its values: memory (tests) or the database
// file of the data folder.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace platform {

using StoredValue = std::variant<int32_t, std::string>;

class StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  virtual std::optional<StoredValue> get(const std::string& key) = 0;
  // True once the value is durable. On false the value still holds for this
  // process and `error` says why it could not be kept.
  virtual bool put(const std::string& key, const StoredValue& value, std::string& error) = 0;
  virtual bool erase(const std::string& key, std::string& error) = 0;
  virtual void flush() {}
};

}  // namespace platform
