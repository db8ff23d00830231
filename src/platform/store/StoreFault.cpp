/*
 * Sorts what can go wrong with the store's file into a kind, which decides what the opening code
 * does, and a sentence for the player. inspect asks the file system before SQLite is involved,
 * going from whether the path is reachable, through reading and the header, to writing and free
 * room, and returns the first fault it meets. fromSqlite does the same for result codes once
 * SQLite has the file. A result of kind None means no fault was found.
 */
#include "platform/store/StoreFault.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Below this much room a store's log cannot take a write.
constexpr unsigned long long kRoomNeeded = 256 * 1024;

StoreFault make(StoreFault::Kind kind, std::string cause) {
  StoreFault f;
  f.kind = kind;
  f.cause = std::move(cause);
  return f;
}

// The mask drops the file type bits, so a read-only file reads as "mode 0444, owner 1000".
std::string mode(const struct stat& st) {
  char text[64];
  std::snprintf(text, sizeof text, "mode %04o, owner %u", static_cast<unsigned>(st.st_mode & 07777),
                static_cast<unsigned>(st.st_uid));
  return text;
}

// Why a file cannot be written, from the errno of an attempt.
StoreFault unwritable(int why, const std::string& what, const std::string& dir) {
  if (why == ENOSPC || why == EDQUOT) return make(StoreFault::Kind::Unwritable, "the disk holding " + dir + " is full");
  if (why == EROFS) return make(StoreFault::Kind::Unwritable, what + " lies on a read-only file system");
  return make(StoreFault::Kind::Unwritable, what + " is read-only (" + std::strerror(why) + ")");
}

StoreFault diskRoom(const std::string& dir) {
  struct statvfs vfs {};
  // When the room cannot be measured, that is not held against the store.
  if (::statvfs(dir.c_str(), &vfs) != 0) return {};
  // Root may also use the blocks kept in reserve, others may not. With 50 free blocks of 4096
  // bytes the room is 204800, below the 262144 needed, and the message says "200 KB free".
  unsigned long long room = static_cast<unsigned long long>(geteuid() == 0 ? vfs.f_bfree : vfs.f_bavail) * vfs.f_frsize;
  if (room < kRoomNeeded)
    return make(StoreFault::Kind::Unwritable,
                "the disk holding " + dir + " is full (" + std::to_string(room / 1024) + " KB free)");
  return {};
}

// Whether a new file can be made in the folder (the store's log needs one).
StoreFault folderWritable(const std::string& dir) {
  // Making a real file also reveals a read-only file system or a full disk, which permission bits
  // would not show. The process id keeps two processes from using the same name.
  std::string probe = dir + "/.trekmoor-probe-" + std::to_string(::getpid());
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return {};
    return unwritable(errno, "the data folder " + dir, dir);
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return diskRoom(dir);
}

// A file that is there but does not start as a database is damaged: SQLite
// would take a file shorter than its header for an empty one.
StoreFault header(int fd, off_t size, const std::string& path) {
  if (size == 0) return {};  // made but never written: an empty store
  static const char kMagic[16] = "SQLite format 3";  // with its closing zero
  char head[16] = {};
  ssize_t got = ::pread(fd, head, sizeof head, 0);
  if (got < 0) return make(StoreFault::Kind::Unreadable, "an I/O error reading " + path + " (" + std::strerror(errno) + ")");
  // Only the bytes that were read are compared: "hello" is not a database, while a file holding
  // just "SQLite" passes here and is called cut short below. 512 bytes is the smallest page a
  // database can have.
  if (std::memcmp(head, kMagic, static_cast<size_t>(got)) != 0) return make(StoreFault::Kind::Damaged, "it is not a database");
  if (got < static_cast<ssize_t>(sizeof head) || size < 512) return make(StoreFault::Kind::Damaged, "it is cut short");
  return {};
}

}  // namespace

StoreFault StoreFault::inspect(const std::string& dataDir, const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link is refused below as not a plain file.
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT)
      return make(Kind::Unreadable, path + " cannot be reached (" + std::string(std::strerror(errno)) + ")");
    return folderWritable(dataDir);  // a new store is made there
  }
  if (S_ISDIR(st.st_mode)) return make(Kind::Unreadable, path + " is a folder, not the file of saved progress");
  if (!S_ISREG(st.st_mode)) return make(Kind::Unreadable, path + " is not a plain file");

  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, since building the message may change errno.
    int why = errno;
    if (why == EACCES || why == EPERM)
      return make(Kind::Unreadable, path + " cannot be read: permission denied (" + mode(st) + ")");
    return make(Kind::Unreadable, path + " cannot be read (" + std::strerror(why) + ")");
  }
  StoreFault h = header(fd, st.st_size, path);
  ::close(fd);
  if (h.kind != Kind::None) return h;

  // Opened without O_CREAT or O_TRUNC, so the test leaves the content untouched. It comes after
  // the header check, so a damaged file is reported as damaged even when it is also read-only.
  fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    int why = errno;
    if (why == EACCES || why == EPERM) return make(Kind::Unwritable, path + " is read-only (" + mode(st) + ")");
    return unwritable(why, path, dataDir);
  }
  ::close(fd);
  // A writable file is not enough, as the log needs a place beside it and room to grow.
  return folderWritable(dataDir);
}

StoreFault StoreFault::fromSqlite(int rc, int systemErrno, const std::string& message, const std::string& path) {
  std::string why = systemErrno ? std::string(std::strerror(systemErrno)) : message;
  // Extended codes carry the primary one in their low byte: SQLITE_IOERR_READ is 266, and 266 &
  // 0xff is 10, SQLITE_IOERR.
  switch (rc & 0xff) {
    case SQLITE_OK: return {};
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return make(Kind::Damaged, message);
    case SQLITE_FULL: return make(Kind::Unwritable, "the disk holding " + path + " is full");
    case SQLITE_READONLY: return make(Kind::Unwritable, path + " cannot be written (" + message + ")");
    case SQLITE_IOERR:
      // A full disk can also surface as a failed write, which only the system's errno tells from a
      // real I/O error.
      if (systemErrno == ENOSPC || systemErrno == EDQUOT)
        return make(Kind::Unwritable, "the disk holding " + path + " is full");
      return make(Kind::Unreadable, "an I/O error on " + path + " (" + why + ")");
    case SQLITE_CANTOPEN: return make(Kind::Unreadable, path + " cannot be opened (" + why + ")");
    case SQLITE_PERM:
    case SQLITE_AUTH: return make(Kind::Unreadable, path + ": permission denied (" + message + ")");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return make(Kind::Unreadable, path + " is in use by another program");
    case SQLITE_NOMEM: return make(Kind::Unreadable, "out of memory opening " + path);
    // Codes not listed count as Unreadable, so an unknown fault never gets a file set aside.
    default: return make(Kind::Unreadable, path + ": " + message);
  }
}

}  // namespace platform
