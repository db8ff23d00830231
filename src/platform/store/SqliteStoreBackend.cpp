// Opening a store: check the file without writing to it, set a damaged one
// aside, then switch the connection to its durable write mode.
#include "platform/os/DamagedName.h"
#include "platform/store/SqliteStoreBackend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/clock/WallClock.h"
#include "platform/store/StoreFault.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// What an attempt to open the file found: the fault's kind and cause.
using Attempt = StoreFault;
using Kind = StoreFault::Kind;

// Must run before another call on the connection, since SQLite reports only its latest error.
// Without a connection (SQLite could not even allocate one) the plain code and its stock text
// stand in.
Attempt fault(int rc, sqlite3* db, const std::string& path) {
  std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return StoreFault::fromSqlite(db ? sqlite3_extended_errcode(db) : rc, db ? sqlite3_system_errno(db) : 0, why, path);
}

// For damage our own checks find while SQLite itself reports success, so there is no result code
// to translate.
Attempt damaged(std::string why) {
  Attempt a;
  a.kind = Kind::Damaged;
  a.cause = std::move(why);
  return a;
}

bool exec(sqlite3* db, const char* sql, int& rc) {
  rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK;
}

// The first column of the first row of a one-row statement.
bool queryText(sqlite3* db, const char* sql, std::string& out, int& rc) {
  sqlite3_stmt* s = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return false;
  rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(s, 0);
    // An SQL null reads as "". A statement that gives no row also succeeds, but leaves `out` as it
    // was.
    out = text ? reinterpret_cast<const char*>(text) : "";
    rc = SQLITE_OK;
  }
  sqlite3_finalize(s);
  return rc == SQLITE_OK || rc == SQLITE_DONE;
}

// SQLite would create the file with wider permissions, so it is made here first with 0600. O_EXCL
// leaves an existing file alone, and EEXIST then counts as success.
bool createOwnerOnly(const std::string& path, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return true;
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  return true;
}

// `db` is set only when openFile succeeds; open then hands it to the store, whose destructor
// closes it.
struct Loaded {
  sqlite3* db = nullptr;
  std::map<std::string, StoredValue> values;
};

// The last connection to close normally folds the log into the database, which would write to a
// file that must stay as found. Null is accepted because a failed open may give no handle.
void closeWithoutCheckpoint(sqlite3* db) {
  if (!db) return;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db);
}

// Reads every value while the connection may not change the file (no
// writes, no checkpoint on close), so a damaged file stays as it was found.
Attempt readAll(sqlite3* db, const std::string& path, std::map<std::string, StoredValue>& values) {
  int rc = SQLITE_OK;
  std::string check;
  // sqlite3_open_v2 does not read the file, so one that is not a database is first noticed at
  // quick_check. That check answers "ok" or lists problems, the first of which becomes the cause.
  if (!exec(db, "PRAGMA query_only=1", rc) || !queryText(db, "PRAGMA quick_check", check, rc))
    return fault(rc, db, path);
  if (check != "ok") return damaged("the integrity check failed: " + check);

  sqlite3_stmt* s = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &s, nullptr);
  if (rc != SQLITE_OK) return fault(rc, db, path);
  bool ours = false, others = false;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    (name == "settings" ? ours : others) = true;
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return fault(rc, db, path);
  // No tables at all is a new store and gives no values and no fault. A database with only other
  // tables, say "users", is someone else's and counts as damaged.
  if (!ours) return others ? damaged("it holds no saved progress") : Attempt{};

  rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &s, nullptr);
  if (rc != SQLITE_OK) return damaged(std::string("its settings table is not ours: ") + sqlite3_errmsg(db));
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(s, 0);
    if (!key) continue;
    std::string k = reinterpret_cast<const char*>(key);
    // Anything but a 32-bit integer or a text (a hand-edited file) reads as absent.
    if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
      // Read as 64 bits so the range test sees the whole number: 2147483648 is dropped, where a
      // 32-bit read would wrap it to -2147483648.
      sqlite3_int64 v = sqlite3_column_int64(s, 1);
      if (v >= INT32_MIN && v <= INT32_MAX) values[k] = static_cast<int32_t>(v);
    } else if (sqlite3_column_type(s, 1) == SQLITE_TEXT) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      // The byte count, asked for after the text, keeps a value that has a zero byte inside it
      // whole.
      values[k] = std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    }
  }
  sqlite3_finalize(s);
  // The loop ends on any result but a row, and only SQLITE_DONE means every row was seen. On a
  // fault `values` may be partly filled.
  if (rc != SQLITE_DONE) return fault(rc, db, path);
  return {};
}

// Reads and checks the file first and writes to it only after readAll finds no fault. On failure
// the connection is closed without a checkpoint, `out.values` is emptied and `out.db` is not set.
Attempt openFile(const std::string& path, Loaded& out) {
  std::string error;
  if (!createOwnerOnly(path, error)) return StoreFault::fromSqlite(SQLITE_CANTOPEN, errno, error, path);
  sqlite3* db = nullptr;
  // Without the create flag the file must already exist, which createOwnerOnly saw to. NOMUTEX
  // means SQLite does not guard the connection, so two threads must not use it at once.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    Attempt a = fault(rc, db, path);
    closeWithoutCheckpoint(db);
    return a;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Waits up to two seconds for another program's lock before SQLite answers busy, which becomes
  // an Unreadable fault and moves nothing.
  sqlite3_busy_timeout(db, 2000);
  Attempt a = readAll(db, path, out.values);
  if (a.kind == Kind::None) {
    // From here on the file is ours to write: the log is synced at every commit.
    std::string mode;
    // query_only must go off first, as the journal switch and the table creation both write. The
    // chain stops at the first failure, so `rc` belongs to the step that failed.
    if (!exec(db, "PRAGMA query_only=0", rc) || !queryText(db, "PRAGMA journal_mode=WAL", mode, rc) ||
        !exec(db, "PRAGMA synchronous=FULL", rc) ||
        !exec(db, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", rc))
      a = fault(rc, db, path);
    else if (mode != "wal")
      a = StoreFault::fromSqlite(SQLITE_CANTOPEN, 0, "the write-ahead log is not available (journal mode " + mode + ")",
                                 path);
  }
  if (a.kind != Kind::None) {
    closeWithoutCheckpoint(db);
    out.values.clear();
    return a;
  }
  // Undoes the setting made before reading, so that closing a good store folds its log into the
  // file.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out.db = db;
  return a;
}

// "file:" address of a path, for SQLite's URI form.
std::string fileUri(const std::string& path) {
  std::string out = "file:";
  // Escaping keeps a '?' or '#' in a folder name from ending the path early: "a b?" becomes
  // "a%20b%3F". The bytes are unsigned so that those above 127 neither upset isalnum nor print as
  // negative numbers.
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// Reads every value of a file whose changes cannot be kept, writing nothing.
// Without room for the log's index beside it, the file is read as it
// stands, which holds everything when no log of unfolded changes is left.
Attempt readOnly(const std::string& path, std::map<std::string, StoredValue>& values) {
  std::error_code ec;
  // A missing or empty file simply has no values, so it is no fault.
  if (!fs::exists(path, ec) || fs::file_size(path, ec) == 0) return {};
  Attempt a;
  for (bool immutable : {false, true}) {
    // An immutable open ignores the log, so with a log that has content it would silently miss the
    // newest changes. Stopping here returns the first attempt's fault instead.
    if (immutable && fs::exists(path + "-wal", ec) && fs::file_size(path + "-wal", ec) > 0) break;
    sqlite3* db = nullptr;
    std::string name = immutable ? fileUri(path) + "?immutable=1" : path;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    a = rc == SQLITE_OK ? readAll(db, path, values) : fault(rc, db, path);
    closeWithoutCheckpoint(db);
    // Damage is final, as a second way of opening would not mend it. After other faults the values
    // are cleared, so the next attempt does not add to a partial read.
    if (a.kind == Kind::None || a.kind == Kind::Damaged) return a;
    values.clear();
  }
  return a;
}

// Renames the file and its log beside it, under a name no file has yet.
bool setAside(const std::string& path, std::string& aside, std::string& error) {
  aside = damagedName(path, {"-wal", "-shm"});
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    error = "cannot move " + path + " aside: " + ec.message();
    return false;
  }
  // SQLite finds a log by the database's name. Moving it under the matching name keeps its changes
  // with the old file and keeps it from lying beside the fresh one.
  for (const char* companion : {"-wal", "-shm"}) {
    if (!fs::exists(path + companion, ec)) continue;
    fs::rename(path + companion, aside + companion, ec);
    if (ec) {
      error = "cannot move " + path + companion + " aside: " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace

// Takes the folder's lock before looking at the file, then inspects it and opens it. Depending on
// the fault found, it offers the values in memory only, gives up with an error, or sets the file
// aside and starts afresh.
SqliteStoreBackend::Opening SqliteStoreBackend::open(const std::string& dataDir) {
  Opening result;
  std::unique_ptr<DataDirLock> lock = DataDirLock::acquire(dataDir, result.error);
  if (!lock) return result;
  std::string path = dataDir + "/" + fileName();

  Loaded loaded;
  Attempt first = StoreFault::inspect(dataDir, path);
  // openFile may create or change the file, so it runs only when inspect found no fault. It can
  // still report Unwritable itself, for instance when the disk fills while the table is made, and
  // the next branch handles both cases.
  if (first.kind == Kind::None) first = openFile(path, loaded);
  if (first.kind == Kind::Unwritable) {
    // Readable but nothing can be kept: the player chooses to play without saving or not.
    Attempt read = readOnly(path, loaded.values);
    if (read.kind == Kind::None) {
      result.unsaved = std::make_unique<MemoryStoreBackend>();
      std::string ignored;
      // The values are copied into memory, so later puts reach only that copy. The lock goes along
      // in the result and keeps the folder held while the game runs unsaved.
      for (const auto& [key, value] : loaded.values) result.unsaved->put(key, value, ignored);
      result.unsavedWhy = first.cause;
      result.lock = std::move(lock);
      return result;
    }
    first = read;
  }
  if (first.kind == Kind::Unreadable) {
    result.error = "cannot open the saved progress " + path + ": " + first.cause + "; nothing was changed";
    return result;
  }
  if (first.kind == Kind::Damaged) {
    if (!setAside(path, result.setAside, result.error)) {
      result.error = "the saved progress " + path + " cannot be read (" + first.cause + ") and " + result.error;
      return result;
    }
    result.notice = "Your saved progress " + path + " could not be read (" + first.cause + "). It was moved to " +
                    result.setAside + " and the game starts with fresh progress.";
    // The name is free again, so openFile takes its new-file path: an owner-only file, no tables,
    // then the settings table. A second fault ends the opening instead of setting another file
    // aside.
    Attempt fresh = openFile(path, loaded);
    if (fresh.kind != Kind::None) {
      result.error = "cannot make a fresh store " + path + ": " + fresh.cause;
      return result;
    }
  }

  // The constructor is private, so make_unique cannot reach it. Once `db_` is assigned the store
  // owns the connection, and an early return below closes it through the destructor.
  std::unique_ptr<SqliteStoreBackend> store(new SqliteStoreBackend());
  store->path_ = path;
  store->lock_ = std::move(lock);
  store->db_ = loaded.db;
  store->values_ = std::move(loaded.values);
  // Both statements are kept as long as the connection and reused for every change. The key is the
  // primary key, so OR REPLACE leaves one row per key.
  int rc = sqlite3_prepare_v3(store->db_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", -1,
                              SQLITE_PREPARE_PERSISTENT, &store->put_, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(store->db_, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                            &store->erase_, nullptr);
  if (rc != SQLITE_OK) {
    result.error = "cannot prepare the saved progress " + path + ": " + sqlite3_errmsg(store->db_);
    return result;
  }
  result.store = std::move(store);
  return result;
}

// The statements go first, because sqlite3_close_v2 puts off the real close while any remain.
// `lock_` is released after this body, so the folder is still held while the log is folded in.
SqliteStoreBackend::~SqliteStoreBackend() {
  sqlite3_finalize(put_);
  sqlite3_finalize(erase_);
  sqlite3_close_v2(db_);  // the last connection folds the log into the file
}

// Answers from memory without touching the connection, so it can run while another thread is
// inside commit.
std::optional<StoredValue> SqliteStoreBackend::get(const std::string& key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

// Outside a transaction the step commits by itself; inside commit it joins the open one. The
// statement is reset even after a failure, since SQLite refuses to bind to one still in progress.
bool SqliteStoreBackend::run(sqlite3_stmt* statement, const std::string& key, std::string& error) {
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) error = "cannot keep \"" + key + "\" in " + path_ + ": " + sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

// A null value selects the delete. SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's
// strings need not outlive the call.
sqlite3_stmt* SqliteStoreBackend::bind(const std::string& key, const StoredValue* value) {
  sqlite3_stmt* statement = value ? put_ : erase_;
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (!value) return statement;
  if (const int32_t* i = std::get_if<int32_t>(value)) {
    sqlite3_bind_int(statement, 2, *i);
  } else {
    const std::string& s = std::get<std::string>(*value);
    sqlite3_bind_text(statement, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  return statement;
}

// Memory changes first, and a failed write does not undo it.
bool SqliteStoreBackend::put(const std::string& key, const StoredValue& value, std::string& error) {
  values_[key] = value;
  return run(bind(key, &value), key, error);
}

// Erasing a key that is not there succeeds, as a delete that matches no row still ends in
// SQLITE_DONE.
bool SqliteStoreBackend::erase(const std::string& key, std::string& error) {
  values_.erase(key);
  return run(bind(key, nullptr), key, error);
}

bool SqliteStoreBackend::execute(const char* sql, std::string& error) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  error = "cannot save progress in " + path_ + ": " + sqlite3_errmsg(db_);
  return false;
}

// IMMEDIATE takes the write lock at the start, so a busy file shows before any change is made.
// `values_` is left alone, because get may be reading it on another thread.
bool SqliteStoreBackend::commit(const std::vector<StoreChange>& changes, std::string& error) {
  if (!execute("BEGIN IMMEDIATE", error)) return false;
  for (const StoreChange& c : changes) {
    const StoredValue* value = c.value ? &*c.value : nullptr;
    if (!run(bind(c.key, value), c.key, error)) {
      // The rollback's own message goes here so that `error` keeps the reason the change failed.
      std::string ignored;
      execute("ROLLBACK", ignored);
      return false;
    }
  }
  if (execute("COMMIT", error)) return true;
  std::string ignored;
  // A failed COMMIT may have rolled back already or left the transaction open. Autocommit is off
  // only in the second case, where the next BEGIN would fail without this rollback.
  if (!sqlite3_get_autocommit(db_)) execute("ROLLBACK", ignored);
  return false;
}

}  // namespace platform
