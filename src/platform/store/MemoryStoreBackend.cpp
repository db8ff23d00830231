/*
 * Keeps values in a std::map: get returns a copy, put overwrites, erasing an absent key still
 * succeeds, and error is left untouched as nothing here fails.
 */
#include "platform/store/MemoryStoreBackend.h"

namespace platform {

std::optional<StoredValue> MemoryStoreBackend::get(const std::string& key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool MemoryStoreBackend::put(const std::string& key, const StoredValue& value, std::string&) {
  values_[key] = value;
  return true;
}

bool MemoryStoreBackend::erase(const std::string& key, std::string&) {
  values_.erase(key);
  return true;
}

}  // namespace platform
