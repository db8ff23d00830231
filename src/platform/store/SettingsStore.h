#pragma once
// The persistent key-value store of saved progress: typed 32-bit integers and
// strings. A read of an absent key, or of a key holding the other type,
// yields the caller's default.
//
// Writes reach the backend one of two ways. At once (tests, the memory
// store): each set is durable when it returns and the transcript records it
// then. Queued (the game's database): a set holds in memory at once and goes
// to a writer thread that commits it in order with the sets around it, so no
// frame waits on the disk. Its transcript event is recorded at once, in the
// order of the run, but reaches the transcript file only once the write is
// committed, so the file never reports a write a kill could lose. A commit
// normally ends within the frame of its set or the next; a scene change and
// closing the store (a clean quit) wait for every queued write.
#include <functional>
#include <memory>

#include "platform/store/MemoryStoreBackend.h"
#include "platform/store/StoreBackend.h"

namespace platform {

class SettingsStore {
 public:
  enum class Writes { AtOnce, Queued };

  static int32_t getInt(const std::string& key, int32_t fallback = 0);
  static void setInt(const std::string& key, int32_t value);
  static std::string getString(const std::string& key, const std::string& fallback = "");
  static void setString(const std::string& key, const std::string& value);
  // Every set is already on its way to the disk; kept for the screens that ask for it.
  static void save();
  static bool hasKey(const std::string& key);
  static void deleteKey(const std::string& key);
  static std::optional<StoredValue> peek(const std::string& key);

  // The process store; a memory store until one is installed. The store it
  // replaces first commits what it still has queued.
  static void install(std::unique_ptr<StoreBackend> backend, Writes writes = Writes::AtOnce);
  static StoreBackend& backend();

  // Queued writes: hands the committed ones to the transcript file and
  // reports failed commits (once per run of failures). Called every frame.
  static void poll();
  // Waits until every queued write is committed (or failed again), then polls.
  static void settle();
  // Where a failed commit is told to the player, besides the log.
  static void onFailure(std::function<void(const std::string&)> report);
};

}  // namespace platform
