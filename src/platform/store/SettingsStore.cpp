#include "platform/store/SettingsStore.h"

#include <deque>
#include <map>

#include "engine/runtime/Engine.h"
#include "platform/store/StoreWriter.h"

namespace platform {

namespace {

// A queued write whose transcript line waits for its commit.
struct Held {
  uint64_t number;
  engine::Transcript* transcript;
  size_t event;
  std::string key;
};

struct Store {
  std::unique_ptr<StoreBackend> backend = std::make_unique<MemoryStoreBackend>();
  std::unique_ptr<StoreWriter> writer;  // null: writes at once
  // Queued writes: every value set in this process (none: deleted), read
  // before the backend's values, which the writer thread leaves as loaded.
  std::map<std::string, std::optional<StoredValue>> written;
  std::deque<Held> held;
  bool failing = false;              // told the player; not yet written again
  uint64_t committedWhenFailed = 0;
  std::function<void(const std::string&)> report;
};

Store& store() {
  static Store s;
  return s;
}

engine::Value shown(const StoredValue* value) {
  if (!value) return {};
  return std::holds_alternative<int32_t>(*value) ? engine::Value(std::get<int32_t>(*value))
                                                 : engine::Value(std::get<std::string>(*value));
}

engine::Value::Object fieldsOf(const std::string& key, const StoredValue* value) {
  return {{"key", key}, {"value", shown(value)}};
}

void tellPlayer(const std::string& message) {
  engine::Log::warning(message);
  if (store().report) store().report(message);
}

// Into the transcript only once the backend has made it durable; a value that
// could not be kept is a warning the player's log shows.
void writeAtOnce(const std::string& key, const StoredValue* value) {
  std::string error;
  StoreBackend& b = *store().backend;
  if (!(value ? b.put(key, *value, error) : b.erase(key, error))) {
    engine::Log::warning(error + " (it holds until the game closes)");
    return;
  }
  if (engine::Engine* e = engine::Engine::currentOrNull()) e->transcript().record("store", fieldsOf(key, value));
}

void writeQueued(const std::string& key, const StoredValue* value) {
  Store& s = store();
  std::optional<StoredValue> v = value ? std::optional<StoredValue>(*value) : std::nullopt;
  s.written[key] = v;
  uint64_t number = s.writer->push({key, std::move(v)});
  if (engine::Engine* e = engine::Engine::currentOrNull())
    s.held.push_back({number, &e->transcript(), e->transcript().recordHeld("store", fieldsOf(key, value)), key});
}

void write(const std::string& key, const StoredValue* value) {
  if (store().writer) writeQueued(key, value);
  else writeAtOnce(key, value);
}

std::optional<StoredValue> read(const std::string& key) {
  Store& s = store();
  if (s.writer)
    if (auto it = s.written.find(key); it != s.written.end()) return it->second;
  return s.backend->get(key);
}

// Ends the queued store: what the writer could not commit after its last
// attempt is lost when the process ends, and its lines never reach the file.
void closeQueued() {
  Store& s = store();
  if (!s.writer) return;
  s.writer->wait();
  SettingsStore::poll();
  s.writer.reset();
  SettingsStore::poll();
  if (!s.held.empty()) {
    tellPlayer(std::to_string(s.held.size()) + " saved values could not be written to the disk and are lost");
    for (const Held& h : s.held) h.transcript->release(h.event, false);
    s.held.clear();
  }
  s.written.clear();
  s.failing = false;
  s.committedWhenFailed = 0;
}

}  // namespace

void SettingsStore::install(std::unique_ptr<StoreBackend> backend, Writes writes) {
  closeQueued();
  Store& s = store();
  s.backend = std::move(backend);
  if (writes == Writes::Queued) s.writer = std::make_unique<StoreWriter>(*s.backend);
}

StoreBackend& SettingsStore::backend() { return *store().backend; }

void SettingsStore::poll() {
  Store& s = store();
  uint64_t committed = s.writer ? s.writer->committed() : 0;
  while (!s.held.empty() && s.held.front().number <= committed) {
    s.held.front().transcript->release(s.held.front().event, true);
    s.held.pop_front();
  }
  if (!s.writer) return;
  std::vector<std::string> errors = s.writer->takeErrors();
  if (!errors.empty() && !s.failing)
    tellPlayer("Your progress cannot be saved right now: " + errors.front() +
               ". It holds while the game runs, and the game keeps trying to save it.");
  else if (errors.empty() && s.failing && committed > s.committedWhenFailed)
    engine::Log::warning("saved progress is written to the disk again");
  if (!errors.empty()) {
    s.failing = true;
    s.committedWhenFailed = committed;
  } else if (committed > s.committedWhenFailed) {
    s.failing = false;
  }
}

void SettingsStore::settle() {
  if (!store().writer) return;
  store().writer->wait();
  poll();
}

void SettingsStore::onFailure(std::function<void(const std::string&)> report) { store().report = std::move(report); }

int32_t SettingsStore::getInt(const std::string& key, int32_t fallback) {
  auto v = read(key);
  return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : fallback;
}

void SettingsStore::setInt(const std::string& key, int32_t value) {
  StoredValue v = value;
  write(key, &v);
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) {
  auto v = read(key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : fallback;
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
  StoredValue v = value;
  write(key, &v);
}

void SettingsStore::save() { store().backend->flush(); }
bool SettingsStore::hasKey(const std::string& key) { return read(key).has_value(); }
void SettingsStore::deleteKey(const std::string& key) { write(key, nullptr); }
std::optional<StoredValue> SettingsStore::peek(const std::string& key) { return read(key); }

}  // namespace platform
