#pragma once
// An exclusive hold on a data folder for the life of one game process, so a
// second process on the same folder refuses to start instead of sharing the
// store. The operating system drops the hold when the process ends, however
// it ends.
#include <memory>
#include <string>

namespace platform {

class DataDirLock {
 public:
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // Null with `error` set when another process holds the folder or the lock
  // file cannot be made.
  static std::unique_ptr<DataDirLock> acquire(const std::string& dataDir, std::string& error);
  static std::string fileName() { return "trekmoor.lock"; }

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform
