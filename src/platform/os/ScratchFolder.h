#pragma once
// A fresh folder under the system's temporary one, PREFIX-PID-XXXXXX,
// removed with its contents when the object goes. A process that dies first
// (a crash, a kill) leaves its folder behind; every new ScratchFolder of the
// same prefix sweeps away those whose process no longer runs.
#include <string>

namespace platform {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);  // path() is empty when none can be made
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // Removes the PREFIX-PID-* folders of processes that have ended.
  static void sweep(const std::string& prefix);

 private:
  std::string path_;
};

}  // namespace platform
