#pragma once
// Analytics events: each is one JSON line {"time", "session", "name"}
// appended to analytics.jsonl in the data folder (when a run has opened one)
// and recorded in the transcript. The time is the calendar clock's, so
// headless runs stay the same from run to run. None is sent while the
// outside effects are held (OutsideEffects).
#include <cstdio>
#include <string>

namespace platform {

class Analytics {
 public:
  static constexpr const char* kFile = "analytics.jsonl";

  // Appends to DATA_DIR/analytics.jsonl (made owner-only) under a session id.
  // False with `error` set when the file cannot be opened; events then reach
  // the transcript only.
  static bool open(const std::string& dataDir, const std::string& sessionId, std::string& error);
  static void close();
  static void send(const std::string& name);
  static const std::string& sessionId();
};

// The game's call: one event by name.
void sendAnalyticsEvent(const std::string& name);

}  // namespace platform
