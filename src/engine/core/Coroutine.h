#pragma once
// Timed sequences written as C++20 coroutines. A component starts one with
// startCoroutine(sequence()); inside, `co_await` one of the waits below. The
// engine resumes it after the frame's update, and drops it when the owner's
// object is deactivated or destroyed.
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;  // game or real time at which to resume
};

class Task {
 public:
  struct promise_type {
    WaitState wait;
    std::exception_ptr error;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { destroy(); }

  Handle release() { return std::exchange(h_, {}); }

 private:
  void destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Current times, read by the awaitables (defined by the engine's clock).
double currentGameTime();
double currentRealTime();

struct WaitForSeconds {  // game time: scaled by the time scale
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept {
    h.promise().wait = {WaitKind::GameSeconds, currentGameTime() + seconds};
  }
  void await_resume() const noexcept {}
};

struct WaitForRealSeconds {  // unscaled real time
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept {
    h.promise().wait = {WaitKind::RealSeconds, currentRealTime() + seconds};
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept { h.promise().wait = {WaitKind::NextFrame, 0}; }
  void await_resume() const noexcept {}
};

}  // namespace engine
