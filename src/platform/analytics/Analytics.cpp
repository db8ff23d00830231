/*
 * Writes named events to an append-only file and to the engine's transcript through one sink
 * shared by the whole process. open() sets the session and the file, send() uses them, and close()
 * drops both. An event still goes to the transcript when no file is open or a write fails, as long
 * as there is a current engine.
 */
#include "platform/analytics/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/runtime/Engine.h"
#include "platform/clock/WallClock.h"
#include "platform/effects/OutsideEffects.h"

namespace platform {

namespace {

struct Sink {
  FILE* file = nullptr;
  std::string path;
  std::string session = "none";
  bool warned = false;
};

Sink& sink() {
  static Sink s;
  return s;
}

}  // namespace

bool Analytics::open(const std::string& dataDir, const std::string& sessionId, std::string& error) {
  // Closes the earlier file before the path and session are replaced, and clears the warned flag.
  close();
  Sink& s = sink();
  s.session = sessionId;
  s.path = dataDir + "/" + kFile;
  int fd = ::open(s.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0 || !(s.file = fdopen(fd, "a"))) {
    error = "cannot write analytics to " + s.path + ": " + std::strerror(errno);
    // When fdopen fails nothing else owns the descriptor; once it succeeds, fclose closes it.
    if (fd >= 0) ::close(fd);
    return false;
  }
  return true;
}

void Analytics::close() {
  Sink& s = sink();
  if (s.file) std::fclose(s.file);
  // The session also goes back to "none".
  s = Sink{};
}

const std::string& Analytics::sessionId() { return sink().session; }

void Analytics::send(const std::string& name) {
  if (OutsideEffects::held()) return;
  Sink& s = sink();
  std::string time = WallClock::isoUtc(WallClock::current().now());
  engine::Value::Object fields{{"time", time}, {"session", s.session}, {"name", name}};
  if (s.file) {
    std::string line = engine::Value(fields).toJson() + "\n";
    // Flushed at each event, so a failed write shows up here and not at some later event.
    if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() || std::fflush(s.file) != 0) {
      if (!s.warned) engine::Log::warning("cannot write analytics to " + s.path + ": " + std::strerror(errno));
      s.warned = true;
    }
  }
  if (engine::Engine* e = engine::Engine::currentOrNull()) e->transcript().record("analytics", std::move(fields));
}

void sendAnalyticsEvent(const std::string& name) { Analytics::send(name); }

}  // namespace platform
