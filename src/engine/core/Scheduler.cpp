/*
 * Runs delayed calls and coroutines on behalf of owners, and drops the work once its owner's life
 * token has expired. runDue() first makes the due calls, then resumes the coroutines whose wait is
 * over. Cancelling a coroutine only marks it; sweep() destroys the marked ones, and only while
 * none is running, because a running coroutine may stop itself and resume() holds an index into
 * the list.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Transcript.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-7;  // keeps 0.05 s waits at 60 fps on three frames
}

Scheduler::~Scheduler() {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
}

void Scheduler::invoke(const WorkOwner& owner, const std::string& name, std::function<void()> call, double due,
                       double period) {
  invocations_.push_back({owner, name, std::move(call), due, period, nextSeq_++});
}

// A null name cancels all of the owner's calls. During runDue() this is allowed: the pass looks
// each call up again by its sequence number.
void Scheduler::cancel(const void* owner, const std::string* name) {
  std::erase_if(invocations_, [&](const Invocation& i) { return i.owner.key == owner && (!name || i.name == *name); });
}

bool Scheduler::isInvoking(const void* owner, const std::string& name) const {
  return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& i) {
    return i.owner.key == owner && i.name == name && !i.owner.life.expired();
  });
}

void Scheduler::start(const WorkOwner& owner, Task task) {
  // release() takes the handle out of the task, which would otherwise destroy the coroutine at the
  // end of this function.
  Task::Handle h = task.release();
  if (!h) return;
  routines_.push_back({owner, h, nextSeq_++, frame_});
  // The first part runs at once, inside start(), up to its first wait.
  resume(routines_.size() - 1);
  if (running_ == 0) sweep();
}

void Scheduler::stopForObject(const void* object) {
  for (auto& r : routines_)
    if (r.owner.object == object) r.cancelled = true;
  if (running_ == 0) sweep();
}

void Scheduler::stopForOwner(const void* owner) {
  for (auto& r : routines_)
    if (r.owner.key == owner) r.cancelled = true;
  if (running_ == 0) sweep();
}

void Scheduler::resume(size_t index) {
  if (routines_[index].cancelled || routines_[index].owner.life.expired()) {
    routines_[index].cancelled = true;
    return;
  }
  Task::Handle h = routines_[index].handle;
  // Clears the old wait, so a coroutine that suspends without setting one is left at None and
  // resumes on a later frame.
  h.promise().wait = {};
  // A count, not a flag: a coroutine may start another, and the inner one's end must not allow a
  // sweep while the outer still runs.
  ++running_;
  h.resume();
  --running_;
  // The vector may have grown during the resumption; index it again.
  routines_[index].suspendedFrame = frame_;
  // The coroutine stays suspended at its end, so the handle is still valid here and the stored
  // error can be read.
  if (h.done()) {
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& e) {
        Log::warning(std::string("a timed sequence failed: ") + e.what());
      }
    }
    routines_[index].cancelled = true;
  }
}

void Scheduler::sweep() {
  std::erase_if(routines_, [](Routine& r) {
    if (!r.cancelled && !r.owner.life.expired()) return false;
    if (r.handle) r.handle.destroy();
    return true;
  });
}

void Scheduler::runDue(double gameTime, double realTime) {
  // Invocations, earliest first; each repeating one at most once a frame.
  std::vector<uint64_t> due;
  for (const auto& i : invocations_)
    if (i.due <= gameTime + kEpsilon) due.push_back(i.seq);
  std::sort(due.begin(), due.end(), [&](uint64_t a, uint64_t b) {
    auto find = [&](uint64_t s) {
      return std::find_if(invocations_.begin(), invocations_.end(), [s](auto& i) { return i.seq == s; })->due;
    };
    double da = find(a), db = find(b);
    return da != db ? da < db : a < b;
  });
  for (uint64_t seq : due) {
    auto it = std::find_if(invocations_.begin(), invocations_.end(), [seq](auto& i) { return i.seq == seq; });
    if (it == invocations_.end()) continue;  // cancelled by an earlier call
    // The copy also keeps the function alive if the call cancels itself.
    std::function<void()> call = it->call;  // the entry may go below
    if (it->owner.life.expired()) {
      invocations_.erase(it);
      continue;
    }
    // A negative period means the call runs once.
    if (it->period < 0) {
      invocations_.erase(it);
    } else {
      it->due += it->period;
      // Missed repeats are dropped, not caught up: due 1.0 with period 0.5 at game time 2.6 moves
      // to 1.5, still past, and so to 3.1.
      if (it->due <= gameTime) it->due = gameTime + it->period;
    }
    call();
  }
  std::erase_if(invocations_, [](const Invocation& i) { return i.owner.life.expired(); });

  // Coroutines started during this pass ran their first part already.
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    Routine& r = routines_[i];
    if (r.cancelled) continue;
    if (r.suspendedFrame >= frame_) continue;  // never twice in one frame
    const WaitState& w = r.handle.promise().wait;
    bool ready = w.kind == WaitKind::NextFrame || w.kind == WaitKind::None ||
                 (w.kind == WaitKind::GameSeconds && gameTime + kEpsilon >= w.until) ||
                 (w.kind == WaitKind::RealSeconds && realTime + kEpsilon >= w.until);
    if (ready) resume(i);
  }
  sweep();
}

// Destroys the coroutines at once instead of marking them, so it must not be called from inside
// one.
void Scheduler::clear() {
  invocations_.clear();
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
}

}  // namespace engine
