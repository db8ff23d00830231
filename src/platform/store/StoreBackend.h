#pragma once
// Where the settings store keeps its values: memory (tests) or the database
// file of the data folder.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

using StoredValue = std::variant<int32_t, std::string>;

// One set (a value) or delete (none) of a key.
struct StoreChange {
  std::string key;
  std::optional<StoredValue> value;
};

class StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  virtual std::optional<StoredValue> get(const std::string& key) = 0;
  // True once the value is durable. On false the value still holds for this
  // process and `error` says why it could not be kept.
  virtual bool put(const std::string& key, const StoredValue& value, std::string& error) = 0;
  virtual bool erase(const std::string& key, std::string& error) = 0;
  // Makes several changes durable, in order, all or none. The store's writer
  // thread calls it while the main thread reads through get, so a backend
  // written from that thread overrides it and leaves what get reads alone
  // (the settings store keeps the newer values itself). This one applies
  // the changes one by one, for backends written on the main thread only.
  virtual bool commit(const std::vector<StoreChange>& changes, std::string& error);
  virtual void flush() {}
};

}  // namespace platform
