/*
 * Gives the game typed reads and writes over one process-wide backend, which install can swap.
 * Reads go straight to the backend and check the stored type; sets and deletes pass through write,
 * which reports them to the transcript.
 */
#include "platform/store/SettingsStore.h"

#include "engine/runtime/Engine.h"

namespace platform {

namespace {

std::unique_ptr<StoreBackend>& current() {
  // Made on first use, so a read before any install finds a working, empty store.
  static std::unique_ptr<StoreBackend> backend = std::make_unique<MemoryStoreBackend>();
  return backend;
}

// Into the transcript only once the backend has made it durable; a value that
// could not be kept is a warning the player's log shows.
void write(const std::string& key, const StoredValue* value) {
  // A null value means erase.
  std::string error;
  bool kept = value ? current()->put(key, *value, error) : current()->erase(key, error);
  if (!kept) {
    engine::Log::warning(error + " (it holds until the game closes)");
    return;
  }
  engine::Engine* e = engine::Engine::currentOrNull();
  // With no engine running the value is stored but not recorded.
  if (!e) return;
  // Stays empty for an erase, so the transcript still names the key.
  engine::Value shown;
  if (value) shown = std::holds_alternative<int32_t>(*value) ? engine::Value(std::get<int32_t>(*value))
                                                              : engine::Value(std::get<std::string>(*value));
  e->transcript().record("store", {{"key", key}, {"value", std::move(shown)}});
}

}  // namespace

// Takes ownership and destroys the previous backend, so a reference from backend() must not be
// kept across it. The other calls dereference the new one unchecked: it must not be null.
void SettingsStore::install(std::unique_ptr<StoreBackend> backend) { current() = std::move(backend); }
StoreBackend& SettingsStore::backend() { return *current(); }

int32_t SettingsStore::getInt(const std::string& key, int32_t fallback) {
  auto v = current()->get(key);
  // A string "12" is not converted; it reads as the fallback.
  return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : fallback;
}

void SettingsStore::setInt(const std::string& key, int32_t value) {
  StoredValue v = value;
  write(key, &v);
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) {
  auto v = current()->get(key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : fallback;
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
  StoredValue v = value;
  write(key, &v);
}

void SettingsStore::save() { current()->flush(); }
// True for either type, so getInt may still return its fallback.
bool SettingsStore::hasKey(const std::string& key) { return current()->get(key).has_value(); }
void SettingsStore::deleteKey(const std::string& key) { write(key, nullptr); }
std::optional<StoredValue> SettingsStore::peek(const std::string& key) { return current()->get(key); }

}  // namespace platform
