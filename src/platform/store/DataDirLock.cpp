#include "platform/store/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<DataDirLock> DataDirLock::acquire(const std::string& dataDir, std::string& error) {
  std::string path = dataDir + "/" + fileName();
  // Close-on-exec: programs the game starts (the URL opener) must not keep the hold.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOSPC || errno == EDQUOT)) {
    // A folder nothing can be written to: a lock file already there still
    // holds; with none, no game can change the folder, so none is needed.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
  }
  if (fd < 0) {
    error = "cannot create the lock file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int why = errno;
    ::close(fd);
    error = why == EWOULDBLOCK
                ? "another Trekmoor is already running with the saved progress in " + dataDir +
                      "; close it first (or give this one its own --data-dir)"
                : "cannot lock " + path + ": " + std::strerror(why);
    return nullptr;
  }
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

}  // namespace platform
