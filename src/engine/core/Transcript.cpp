/*
 * Each reported effect becomes one event that is stamped, filled in, written as a JSON line if a
 * file is open, stored and then shown to the listeners. Log lines and warnings take the same path
 * through the current Transcript, so they stand in order among the other effects.
 */
#include "engine/core/Transcript.h"

#include <cstdio>
#include <iostream>

#include "engine/core/Current.h"

namespace engine {

const Value* TranscriptEvent::field(const std::string& name) const {
  for (const auto& [k, v] : fields)
    if (k == name) return &v;
  return nullptr;
}

std::string TranscriptEvent::text(const std::string& name) const {
  const Value* v = field(name);
  return v && v->isString() ? v->asString() : std::string();
}

std::string TranscriptEvent::toJson() const {
  char head[128];
  std::snprintf(head, sizeof head, "{\"frame\":%llu,\"game\":%.6f,\"real\":%.6f,\"type\":",
                static_cast<unsigned long long>(frame), gameTime, realTime);
  std::string out = head;
  out += quoteJson(type);
  for (const auto& [k, v] : fields) {
    out += ',';
    out += quoteJson(k);
    out += ':';
    out += v.toJson();
  }
  out += '}';
  return out;
}

void Transcript::record(std::string type, Value::Object fields) {
  TranscriptEvent e;
  // Stamped first: a type or fields set by the clock callback would be overwritten below. Without
  // a clock the frame and times stay 0.
  if (stamp_) stamp_(e);
  e.type = std::move(type);
  e.fields = std::move(fields);
  // Must come before the move below empties e. The flush hands each line over at once, so a crash
  // later in the run doesn't lose it.
  if (file_.is_open()) file_ << e.toJson() << '\n' << std::flush;
  events_.push_back(std::move(e));
  for (auto& l : listeners_) l(events_.back());
}

bool Transcript::openFile(const std::string& path) {
  file_.open(path, std::ios::out | std::ios::trunc);
  return file_.is_open();
}

void Log::write(const std::string& line) {
  Current<Transcript>::get().record("log", {{"text", line}});
}

void Log::warning(const std::string& message) {
  std::cerr << "trekmoor: " << message << '\n';
  // A warning may come while no Transcript is current; then it goes to stderr alone.
  if (Transcript* t = Current<Transcript>::getOrNull()) t->record("warning", {{"text", message}});
}

}  // namespace engine
