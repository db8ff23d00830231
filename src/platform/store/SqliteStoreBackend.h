#pragma once
// The saved progress of a data folder: one SQLite database, progress.db,
// created owner-only. Every put is its own transaction, committed with the
// write-ahead log synced to disk before put returns, so a process killed at
// any moment keeps every value whose put had returned; commit does the same
// for several changes in one transaction (the settings store's writer thread
// calls it, and it leaves the values read at open alone). Values are typed
// (integer or text), read from memory after one load at open; the folder is
// held for the life of the backend, so no second process shares the file.
//
// A file that is not a database, or one SQLite finds malformed, is never
// written to: it is renamed aside with a time stamp and a fresh store is made
// in its place. Every other fault (permission, a folder in its place, an I/O
// error, a read-only file or folder, a full disk) moves nothing: a store
// that cannot be read is an error naming its cause, one that can be read
// but not kept opens as `unsaved` for the player to choose.
#include <map>
#include <memory>

#include "platform/store/DataDirLock.h"
#include "platform/store/MemoryStoreBackend.h"
#include "platform/store/StoreBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStoreBackend : public StoreBackend {
 public:
  struct Opening {
    std::unique_ptr<SqliteStoreBackend> store;  // null when the store cannot open
    std::string error;                          // why not; the game must not start
    std::string notice;                         // for the player: a damaged file was set aside
    std::string setAside;                       // where that file went
    // The values of a store that can be read but keep no change, and why.
    std::unique_ptr<MemoryStoreBackend> unsaved;
    std::string unsavedWhy;
    std::unique_ptr<DataDirLock> lock;  // held for an unsaved store's run
  };

  // Opens the store of a data folder (which must exist), making it when absent.
  static Opening open(const std::string& dataDir);
  static std::string fileName() { return "progress.db"; }

  ~SqliteStoreBackend() override;
  SqliteStoreBackend(const SqliteStoreBackend&) = delete;
  SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

  std::optional<StoredValue> get(const std::string& key) override;
  bool put(const std::string& key, const StoredValue& value, std::string& error) override;
  bool erase(const std::string& key, std::string& error) override;
  bool commit(const std::vector<StoreChange>& changes, std::string& error) override;
  const std::string& path() const { return path_; }

 private:
  SqliteStoreBackend() = default;
  bool run(sqlite3_stmt* statement, const std::string& key, std::string& error);
  // Binds a change to its statement, which it returns.
  sqlite3_stmt* bind(const std::string& key, const StoredValue* value);
  bool execute(const char* sql, std::string& error);

  std::string path_;
  std::unique_ptr<DataDirLock> lock_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::map<std::string, StoredValue> values_;
};

}  // namespace platform
