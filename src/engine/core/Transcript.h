#pragma once
// The record of every outside effect of a run, in order: log lines, scene
// loads, URLs, quits, store writes, analytics, ads, sounds, trigger reports.
// Each event carries the frame number and the game and real time; the file
// form is one JSON object per line. Headless runs are deterministic, so the
// same script gives the same transcript byte for byte.
#include <cstdint>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

struct TranscriptEvent {
  uint64_t frame = 0;
  double gameTime = 0;
  double realTime = 0;
  std::string type;
  Value::Object fields;

  const Value* field(const std::string& name) const;
  std::string text(const std::string& name) const;  // string field or ""
  std::string toJson() const;
};

class Transcript {
 public:
  using Listener = std::function<void(const TranscriptEvent&)>;

  void record(std::string type, Value::Object fields);
  // An event that happens now but whose line, and every later one, waits
  // for release before it reaches the file (a write still on its way to the
  // disk). Returns the event's index.
  size_t recordHeld(std::string type, Value::Object fields);
  // Lets a held line go to the file; keep = false leaves it out for good.
  void release(size_t index, bool keep);
  const std::vector<TranscriptEvent>& events() const { return events_; }
  // Index of the next event: conditions can look only at what came after.
  size_t size() const { return events_.size(); }
  bool openFile(const std::string& path);
  void addListener(Listener l) { listeners_.push_back(std::move(l)); }
  void setClock(std::function<void(TranscriptEvent&)> stamp) { stamp_ = std::move(stamp); }

 private:
  std::vector<TranscriptEvent> events_;
  std::vector<Listener> listeners_;
  std::function<void(TranscriptEvent&)> stamp_;
  std::ofstream file_;
  std::set<size_t> held_;
  std::set<size_t> omitted_;
  size_t written_ = 0;  // events_ before this are in the file (or left out)

  void writeReady();
};

// The game's diagnostic log: plain lines, never shown to the player.
struct Log {
  static void write(const std::string& line);
  // Engine faults that a developer must see (content errors found at run time).
  static void warning(const std::string& message);
};

}  // namespace engine
