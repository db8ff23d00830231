#pragma once
// Values kept in memory only: the store of tests and of a process that has
// not installed its database yet.
#include <map>

#include "platform/store/StoreBackend.h"

namespace platform {

class MemoryStoreBackend : public StoreBackend {
 public:
  std::optional<StoredValue> get(const std::string& key) override;
  bool put(const std::string& key, const StoredValue& value, std::string& error) override;
  bool erase(const std::string& key, std::string& error) override;

 private:
  std::map<std::string, StoredValue> values_;
};

}  // namespace platform
