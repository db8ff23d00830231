#pragma once
// Commits a store backend's changes on a thread of its own, in the order they
// were pushed, so that no frame waits on the disk. Each commit takes all that
// is queued by then, in one transaction. A commit that fails keeps its
// changes at the head of the queue: they go again with the next change, at
// the next wait, or after a second, whichever comes first.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/StoreBackend.h"

namespace platform {

class StoreWriter {
 public:
  explicit StoreWriter(StoreBackend& backend);
  // One last attempt at what is still queued, then the thread ends.
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  // Queues a change; returns its number (1 for the first, then 2, ...).
  uint64_t push(StoreChange change);
  // The number of the last change committed; every earlier one is, too.
  uint64_t committed() const;
  // Why commits failed since the last call, oldest first.
  std::vector<std::string> takeErrors();
  // Blocks until every change pushed so far is committed, or an attempt made
  // after the call failed.
  void wait();

 private:
  void run();

  StoreBackend& backend_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // to the thread: work, a waiter, or stop
  std::condition_variable done_;  // from the thread: an attempt ended
  std::deque<StoreChange> queue_;  // not yet committed, oldest first
  uint64_t pushed_ = 0;
  uint64_t committed_ = 0;
  uint64_t attempts_ = 0;       // commit attempts finished
  uint64_t failedAt_ = 0;       // pushed_ when the last attempt failed; 0 after a success
  bool failing_ = false;
  int waiters_ = 0;
  bool stop_ = false;
  std::vector<std::string> errors_;
  std::thread thread_;
};

}  // namespace platform
