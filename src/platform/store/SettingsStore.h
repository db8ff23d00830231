#pragma once
// The persistent key-value store of saved progress: typed 32-bit integers and
// strings. Every set is durable when it returns; the transcript records each
// set once it is. A read of an absent key, or of a key holding the other
// type, yields the caller's default.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace platform {

using StoredValue = std::variant<int32_t, std::string>;

// Where values live: memory (tests) or the database file of the data folder.
class StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  virtual std::optional<StoredValue> get(const std::string& key) = 0;
  virtual void put(const std::string& key, const StoredValue& value) = 0;  // durable on return
  virtual void erase(const std::string& key) = 0;
  virtual void flush() {}
};

class MemoryStoreBackend : public StoreBackend {
 public:
  std::optional<StoredValue> get(const std::string& key) override;
  void put(const std::string& key, const StoredValue& value) override;
  void erase(const std::string& key) override;

 private:
  std::map<std::string, StoredValue> values_;
};

class SettingsStore {
 public:
  static int32_t getInt(const std::string& key, int32_t fallback = 0);
  static void setInt(const std::string& key, int32_t value);
  static std::string getString(const std::string& key, const std::string& fallback = "");
  static void setString(const std::string& key, const std::string& value);
  static void save();
  static bool hasKey(const std::string& key);
  static void deleteKey(const std::string& key);
  static std::optional<StoredValue> peek(const std::string& key);

  // The process store; a memory store until one is installed.
  static void install(std::unique_ptr<StoreBackend> backend);
  static StoreBackend& backend();
};

}  // namespace platform
