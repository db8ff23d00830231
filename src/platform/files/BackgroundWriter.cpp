/*
 * Callers queue jobs under the mutex, and one thread takes them from the front and does the disk
 * work with the mutex released. wake_ tells that thread of work or of stopping, and idle_ tells
 * flush() that the queue has run dry. Faults come back through a list under the same mutex.
 */
#include "platform/files/BackgroundWriter.h"

#include <filesystem>
#include <fstream>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

// thread_ is declared last, so the mutex, the queue and the flags exist before run() uses them.
BackgroundWriter::BackgroundWriter() : thread_([this] { run(); }) {}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void BackgroundWriter::write(std::string path, std::string bytes) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(path), std::move(bytes), false});
  }
  wake_.notify_one();
}

void BackgroundWriter::remove(std::string path) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(path), {}, true});
  }
  wake_.notify_one();
}

void BackgroundWriter::flush() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, since the last job leaves it before it is performed; busy_
  // covers that time.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::vector<std::string> BackgroundWriter::takeFaults() {
  std::lock_guard lock(mutex_);
  return std::exchange(faults_, {});
}

void BackgroundWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, with everything done
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // perform() locks the mutex itself to record a fault, so holding it here would deadlock.
    lock.unlock();
    perform(job);
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

void BackgroundWriter::perform(const Job& job) {
  std::error_code ec;
  std::string fault;
  if (job.remove) {
    // A file that is already gone sets no error, so removing it twice is no fault.
    fs::remove(job.path, ec);
    if (ec) fault = job.path + ": cannot be removed (" + ec.message() + ")";
  } else {
    std::string aside = job.path + ".part";
    {
      std::ofstream out(aside, std::ios::binary | std::ios::trunc);
      out.write(job.bytes.data(), static_cast<std::streamsize>(job.bytes.size()));
      // Closed before the check, so that a failure to write out the last buffered bytes is seen
      // too.
      out.close();
      if (!out) fault = job.path + ": cannot be written";
    }
    if (fault.empty()) fs::rename(aside, job.path, ec);
    if (ec) fault = job.path + ": cannot be moved into place (" + ec.message() + ")";
    // The fault's text is already made, so ec can be overwritten here.
    if (!fault.empty()) fs::remove(aside, ec);
  }
  if (fault.empty()) return;
  std::lock_guard lock(mutex_);
  faults_.push_back(std::move(fault));
}

}  // namespace platform
