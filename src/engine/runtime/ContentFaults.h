#pragma once
// What a content check finds, gathered the one way every check does: a file
// that cannot be read is one fault (its ContentError's message), and a
// sprite named but in no sprite manifest is another.
#include <string>
#include <vector>

#include "engine/scene/ContentLibrary.h"

namespace engine {

class Engine;

class ContentFaults {
 public:
  explicit ContentFaults(Engine& engine) : engine_(&engine) {}

  // Runs `read`; a ContentError it throws becomes a fault.
  template <class F>
  void reading(F&& read) {
    try {
      read();
    } catch (const ContentError& error) {
      faults_.push_back(error.message);
    }
  }
  // "WHERE: unknown sprite "NAME"" when no sprite manifest has NAME.
  void sprite(const std::string& where, const std::string& name);
  void add(std::string fault) { faults_.push_back(std::move(fault)); }

  const std::vector<std::string>& list() const { return faults_; }

 private:
  Engine* engine_;
  std::vector<std::string> faults_;
};

}  // namespace engine
