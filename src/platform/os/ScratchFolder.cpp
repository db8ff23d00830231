/*
 * Makes a uniquely named temporary folder that carries the process id, and deletes it on
 * destruction. Before making one, it looks for folders of the same prefix whose id belongs to no
 * running process and deletes those.
 */
#include "platform/os/ScratchFolder.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Signal 0 sends nothing and only tests for the process. EPERM means it exists but belongs to
// another user, so it counts as running.
bool running(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

}  // namespace

ScratchFolder::ScratchFolder(const std::string& prefix) {
  sweep(prefix);
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (prefix + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  // mkdtemp replaces the six X's within the pattern itself and returns that buffer, hence the copy
  // into path_.
  if (char* made = ::mkdtemp(pattern.data())) path_ = made;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

void ScratchFolder::sweep(const std::string& prefix) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  const std::string lead = prefix + "-";
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(lead, 0) != 0) continue;
    // PREFIX-PID-XXXXXX: only a folder of this form, of an ended process, goes.
    const char* first = name.data() + lead.size();
    const char* last = name.data() + name.size();
    long pid = 0;
    auto [after, why] = std::from_chars(first, last, pid);
    // The 7 is the dash and six characters: "game-123-aB3xY9" gives pid 123 and the rest
    // "-aB3xY9". With prefix "game", a folder "game-x-12-aB3xY9" fails at the "x" and is kept.
    if (why != std::errc() || after == first || pid <= 0 || after == last || *after != '-' ||
        last - after != 7 || running(pid))
      continue;
    std::error_code ignored;
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) fs::remove_all(it->path(), ignored);
  }
}

}  // namespace platform
