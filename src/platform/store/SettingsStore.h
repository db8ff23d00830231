#pragma once
// The persistent key-value store of saved progress: typed 32-bit integers and
// strings. Every set is durable when it returns (the main screens never call
// save); the transcript records each set once it is. A read of an absent key,
// or of a key holding the other type, yields the caller's default.
#include <memory>

#include "platform/store/MemoryStoreBackend.h"
#include "platform/store/StoreBackend.h"

namespace platform {

class SettingsStore {
 public:
  static int32_t getInt(const std::string& key, int32_t fallback = 0);
  static void setInt(const std::string& key, int32_t value);
  static std::string getString(const std::string& key, const std::string& fallback = "");
  static void setString(const std::string& key, const std::string& value);
  // Every set is already durable; kept for the screens that ask for it.
  static void save();
  static bool hasKey(const std::string& key);
  static void deleteKey(const std::string& key);
  static std::optional<StoredValue> peek(const std::string& key);

  // The process store; a memory store until one is installed.
  static void install(std::unique_ptr<StoreBackend> backend);
  static StoreBackend& backend();
};

}  // namespace platform
