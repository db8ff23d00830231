#include "platform/store/SettingsStore.h"

#include "engine/core/Engine.h"

namespace platform {

namespace {
std::unique_ptr<StoreBackend>& current() {
  static std::unique_ptr<StoreBackend> backend = std::make_unique<MemoryStoreBackend>();
  return backend;
}

void record(const std::string& key, engine::Value value) {
  if (engine::Engine* e = engine::Engine::currentOrNull())
    e->transcript().record("store", {{"key", key}, {"value", std::move(value)}});
}
}  // namespace

std::optional<StoredValue> MemoryStoreBackend::get(const std::string& key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryStoreBackend::put(const std::string& key, const StoredValue& value) { values_[key] = value; }
void MemoryStoreBackend::erase(const std::string& key) { values_.erase(key); }

void SettingsStore::install(std::unique_ptr<StoreBackend> backend) { current() = std::move(backend); }
StoreBackend& SettingsStore::backend() { return *current(); }

int32_t SettingsStore::getInt(const std::string& key, int32_t fallback) {
  auto v = current()->get(key);
  return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : fallback;
}

void SettingsStore::setInt(const std::string& key, int32_t value) {
  current()->put(key, value);
  record(key, value);
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) {
  auto v = current()->get(key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : fallback;
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
  current()->put(key, value);
  record(key, value);
}

void SettingsStore::save() { current()->flush(); }
bool SettingsStore::hasKey(const std::string& key) { return current()->get(key).has_value(); }
void SettingsStore::deleteKey(const std::string& key) {
  current()->erase(key);
  record(key, nullptr);
}
std::optional<StoredValue> SettingsStore::peek(const std::string& key) { return current()->get(key); }

}  // namespace platform
