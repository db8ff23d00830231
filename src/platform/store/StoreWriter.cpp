/*
 * Commits queued changes on a thread of its own, so push returns without waiting for the disk.
 * Changes are numbered from 1, and number n is durable once committed() reaches n. A failed batch
 * stays queued and is tried again after a second, or sooner on a new push, a waiter or the stop.
 */
#include "platform/store/StoreWriter.h"

#include <chrono>
#include <utility>

namespace platform {

namespace {
constexpr auto kRetryAfter = std::chrono::seconds(1);
}

StoreWriter::StoreWriter(StoreBackend& backend) : backend_(backend), thread_([this] { run(); }) {}

StoreWriter::~StoreWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

uint64_t StoreWriter::push(StoreChange change) {
  uint64_t number;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(change));
    number = ++pushed_;
  }
  wake_.notify_one();
  return number;
}

uint64_t StoreWriter::committed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return committed_;
}

std::vector<std::string> StoreWriter::takeErrors() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(errors_, {});
}

void StoreWriter::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  // With 5 attempts finished, the one under way ends as 6 and may lack the last push, so only a
  // failure at 7 or later ends the wait.
  uint64_t target = pushed_, attempts = attempts_;
  ++waiters_;
  wake_.notify_one();
  // An attempt already under way may have started before the last push, so a
  // failure counts only from the attempt after it.
  done_.wait(lock, [&] { return committed_ >= target || (failing_ && attempts_ > attempts + 1); });
  --waiters_;
}

void StoreWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (failing_)
      wake_.wait_for(lock, kRetryAfter, [&] { return stop_ || waiters_ > 0 || pushed_ != failedAt_; });
    else
      wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) {
      if (stop_) return;
      continue;
    }
    // Copied, not moved, so a failure loses nothing. Pushes during the commit land behind the
    // batch, so erasing its length from the front is exact.
    std::vector<StoreChange> batch(queue_.begin(), queue_.end());
    lock.unlock();
    std::string error;
    bool ok = backend_.commit(batch, error);
    lock.lock();
    ++attempts_;
    failing_ = !ok;
    if (ok) {
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(batch.size()));
      committed_ += batch.size();
    } else {
      failedAt_ = pushed_;
      errors_.push_back(error);
    }
    done_.notify_all();
    // After a stop, one failure ends the thread, so the destructor cannot hang on a full disk.
    if (stop_ && (queue_.empty() || !ok)) return;
  }
}

}  // namespace platform
