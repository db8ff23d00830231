#pragma once
// The instance of a service the running engine lends to the static facades
// (Time, Random, Log, Input, ...), so the pieces below the engine reach the
// one service they use and never the engine itself. The engine sets each
// one when it starts and clears it when it ends.
#include <cstdlib>
#include <iostream>

namespace engine {

template <class T>
class Current {
 public:
  // The running engine's instance; aborts when no engine runs (a programming error).
  static T& get() {
    if (!instance_) {
      std::cerr << "trekmoor: no engine is running\n";
      std::abort();
    }
    return *instance_;
  }
  static T* getOrNull() { return instance_; }
  static void set(T* instance) { instance_ = instance; }

 private:
  static inline T* instance_ = nullptr;
};

}  // namespace engine
