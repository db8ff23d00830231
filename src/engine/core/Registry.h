#pragma once
// A table of named entries (asset kinds, scene generators, run modules,
// scenario commands, ...), one per entry type in the program. Each layer's
// register function fills its tables in order at start-up; readers find an
// entry by name or walk them in the order they were added. Every entry type
// has a `std::string name`.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace engine {

template <class T>
class Registry {
 public:
  static Registry& global() {
    static Registry registry;
    return registry;
  }

  // A name given twice is a mistake in a register function: it stops the program.
  void add(T entry) {
    if (find(entry.name)) {
      std::cerr << "trekmoor: \"" << entry.name << "\" is registered twice\n";
      std::abort();
    }
    entries_.push_back(std::move(entry));
  }
  const T* find(const std::string& name) const {
    for (const T& e : entries_)
      if (e.name == name) return &e;
    return nullptr;
  }
  const std::vector<T>& entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<T> entries_;
};

}  // namespace engine
