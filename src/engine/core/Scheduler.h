#pragma once
// Invocations by name and running coroutines. Both run after the frame's
// update; invocations on game time, coroutines on whatever they wait for.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"

namespace engine {

class Component;
class GameObject;
struct HandlerInfo;

class Scheduler {
 public:
  ~Scheduler();

  void invoke(Component& owner, const HandlerInfo& handler, double due, double period);
  void cancel(const Component& owner, const std::string* name);
  bool isInvoking(const Component& owner, const std::string& name) const;

  void start(Component& owner, Task task);
  // Stops the coroutines of every component of the object (on deactivation).
  void stopFor(const GameObject& object);
  void stopFor(const Component& owner);

  // The frame now running: a coroutine waiting for the next frame that
  // suspended during it resumes only in a later one.
  void setFrame(uint64_t frame) { frame_ = frame; }
  void runDue(double gameTime, double realTime);
  // Drops everything (scene change). Must not be called from a coroutine.
  void clear();
  size_t routineCount() const { return routines_.size(); }

 private:
  struct Invocation {
    Handle<Component> owner;
    const Component* ownerKey;
    const HandlerInfo* handler;
    double due;
    double period;  // < 0: once
    uint64_t seq;
  };
  struct Routine {
    Handle<Component> owner;
    const Component* ownerKey;
    const GameObject* object;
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
