#pragma once
// Invocations by name and running coroutines. Both run after the frame's
// update; invocations on game time, coroutines on whatever they wait for.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"

namespace engine {

// Whose work it is (a component): the key it is cancelled by, its life (work
// whose owner is gone is dropped, never run) and the object it runs on.
struct WorkOwner {
  const void* key = nullptr;
  std::weak_ptr<const void> life;
  const void* object = nullptr;
};

class Scheduler {
 public:
  ~Scheduler();

  // Calls `call` (the owner's handler `name`) at game time `due`, then every
  // `period` seconds (period < 0: once).
  void invoke(const WorkOwner& owner, const std::string& name, std::function<void()> call, double due,
              double period);
  void cancel(const void* owner, const std::string* name);
  bool isInvoking(const void* owner, const std::string& name) const;

  void start(const WorkOwner& owner, Task task);
  // Stops the coroutines of every component of the object (on deactivation).
  void stopForObject(const void* object);
  void stopForOwner(const void* owner);

  // The frame now running: a coroutine waiting for the next frame that
  // suspended during it resumes only in a later one.
  void setFrame(uint64_t frame) { frame_ = frame; }
  void runDue(double gameTime, double realTime);
  // Drops everything (scene change). Must not be called from a coroutine.
  void clear();
  size_t routineCount() const { return routines_.size(); }

 private:
  struct Invocation {
    WorkOwner owner;
    std::string name;
    std::function<void()> call;
    double due;
    double period;  // < 0: once
    uint64_t seq;
  };
  struct Routine {
    WorkOwner owner;
    Task::Handle handle;
    uint64_t seq;
    uint64_t suspendedFrame = 0;
    bool cancelled = false;
  };
  void resume(size_t index);
  void sweep();

  std::vector<Invocation> invocations_;
  std::vector<Routine> routines_;
  uint64_t nextSeq_ = 1;
  uint64_t frame_ = 0;
  int running_ = 0;  // depth of coroutine resumption
};

}  // namespace engine
