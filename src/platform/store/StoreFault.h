#pragma once
// Why the store of a data folder cannot be read or kept, in the player's
// words. The file system is asked directly (what the folder and the file
// allow, how much room is left), so a full disk or a read-only file is told
// as what it is and never taken for a damaged file: only a file that is not
// a database, or one SQLite finds malformed, is damaged.
#include <string>

namespace platform {

class StoreFault {
 public:
  enum class Kind {
    None,        // the store can be read and kept
    Damaged,     // not a database, or malformed: to be set aside
    Unreadable,  // cannot be read at all (permission, a folder in its place, I/O error)
    Unwritable,  // can be read, but no change can be kept (read-only, full disk)
  };
  Kind kind = Kind::None;
  std::string cause;  // "" for None; names the file or folder

  // What the folder and the file allow, before SQLite opens the file.
  static StoreFault inspect(const std::string& dataDir, const std::string& path);
  // What an SQLite result means; `systemErrno` is sqlite3_system_errno's.
  static StoreFault fromSqlite(int rc, int systemErrno, const std::string& message, const std::string& path);
};

}  // namespace platform
